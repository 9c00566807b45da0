#include "skins/client_zips.h"

#include "platform/runtime/runtime.h"
#include "skins/download_records.h"
#include "skins/game_folder.h"

bool WriteClientZipsList(BlobId list) {
  return rt::ReplaceFileWhole(ClientZipsPath(GameFolderPath()), {EmbeddedBlob(list)}) == 1;
}
