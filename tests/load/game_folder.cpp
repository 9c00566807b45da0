#include "tests/load/game_folder.h"

#include <windows.h>

#include <sstream>

#include "platform/gbk.h"
#include "platform/zip/zip_extract.h"
#include "tests/support/keldra_driver.h"

namespace loadtest {

namespace {

void ReadBelow(const std::wstring& folder, const std::wstring& relative, Tree& tree) {
  for (const std::wstring& name : driver::FolderNames(folder)) {
    const std::wstring path = folder + L"\\" + name;
    const std::wstring below = relative.empty() ? name : relative + L"\\" + name;
    if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      ReadBelow(path, below, tree);
    } else {
      tree[below] = driver::ReadFileBytes(path);
    }
  }
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
  CloseHandle(file);
  return ok;
}

// The files a pack's extraction gives, by name.
Tree PackFiles(BlobId pack) {
  driver::TempFolder folder(L"kpk");
  zip::ExtractBytes(EmbeddedBlob(pack), WideToGbk(folder.Path()));
  return ReadTree(folder.Path());
}

}  // namespace

Tree ReadTree(const std::wstring& folder) {
  Tree tree;
  ReadBelow(folder, L"", tree);
  return tree;
}

std::string Describe(const Tree& tree) {
  std::ostringstream out;
  for (const auto& [path, bytes] : tree) out << WideToGbk(path) << " (" << bytes.size() << ") ";
  return out.str();
}

void MakeGameFolder(const std::wstring& game) {
  std::wstring folder = game;
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* part : {L"\\Game", L"\\DATA", L"\\Menu", L"\\Textures"}) {
    folder += part;
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  WriteFileBytes(game + L"\\" + kListPath, "the list as the game had it");
  for (const auto& [name, bytes] : PackFiles(BlobId::StockHudPack)) {
    WriteFileBytes(folder + L"\\" + name, "stock " + WideToGbk(name));
  }
}

Tree AfterPack(Tree textures, BlobId pack, const std::string& gbkFileName) {
  for (auto& [name, bytes] : PackFiles(pack)) textures[name] = std::move(bytes);
  const std::span<const uint8_t> blob = EmbeddedBlob(pack);
  textures[GbkToWide(gbkFileName)] = Bytes(blob.begin(), blob.end());
  return textures;
}

}  // namespace loadtest
