// A game folder of the test's own for the HUD skin flows: a temporary folder
// with a Chinese name in its path whose texture folder holds the 18 stock
// textures, each of its own content, and what the HUD page must leave there
// after an install or a restore, computed from the carried packs as an
// independent reader sees them (each pack extracted into a folder of the
// test's own).
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/blobs.h"
#include "skins/skin_tables.h"
#include "tests/support/keldra_driver.h"

namespace driver {

// A folder's files: name -> content. (Folders below it are not expected.)
using FolderFiles = std::map<std::wstring, std::vector<uint8_t>>;

FolderFiles ReadFolderFiles(const std::wstring& folder);
void WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

// The 18 textures a game folder holds as the game installs them.
std::span<const wchar_t* const> StockTextureNames();

// The textures a carried pack holds, by name.
FolderFiles PackTextures(BlobId pack);

class HudGameFolder {
 public:
  // Made under `parent` (a folder the caller owns and removes).
  explicit HudGameFolder(const std::wstring& parent);
  // Whether every folder and the 18 stock textures were made.
  bool Made() const { return made_; }
  const std::wstring& Game() const { return game_; }          // what InstallPath names
  const std::wstring& Textures() const { return textures_; }  // <game>\Game\DATA\Menu\Textures
  const FolderFiles& Stock() const { return stock_; }         // the textures as made
  FolderFiles Now() const { return ReadFolderFiles(textures_); }

 private:
  std::wstring game_, textures_;
  FolderFiles stock_;
  bool made_ = false;
};

// The texture folder after skin `skin`'s install over `before`: the pack
// file, and its textures in place of (or beside) those there.
FolderFiles AfterInstall(const FolderFiles& before, const HudSkinEntry& skin);
// The texture folder after a restore over `before`: "原文件.Zip" and the 18
// stock textures of the stock pack; what skins added stays.
FolderFiles AfterRestore(const FolderFiles& before);

}  // namespace driver
