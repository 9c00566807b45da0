#include "skins/client_zips.h"

#include <windows.h>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "skins/download_records.h"
#include "skins/game_folder.h"

FileProblem WriteClientZipsList(BlobId list) {
  const std::string path = ClientZipsPath(GameFolderPath());
  if (rt::ReplaceFileWhole(path, {EmbeddedBlob(list)}) == 1) return FileProblem::kNone;
  return WhyUnchanged(path);
}

FileProblem WhyUnchanged(std::string_view path) {
  const std::wstring wide = GbkToWide(path);
  const size_t cut = wide.find_last_of(L"\\/");
  if (cut != std::wstring::npos && cut > 0) {
    const DWORD folder = GetFileAttributesW(wide.substr(0, cut).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) return FileProblem::kFolderMissing;
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    return FileProblem::kReadOnly;
  }
  if (rt::FileHeldOpen(path)) return FileProblem::kInUse;
  return FileProblem::kOther;
}
