#include "skins/game_folder.h"

namespace {
std::string& Folder() {
  static std::string folder;
  return folder;
}
}  // namespace

const std::string& GameFolderPath() { return Folder(); }
void SetGameFolderPath(std::string folder) { Folder() = std::move(folder); }
