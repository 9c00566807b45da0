#include "tests/support/hud_game_folder.h"

#include "platform/gbk.h"
#include "platform/zip/zip_extract.h"

namespace driver {

namespace {

std::vector<uint8_t> BlobBytes(BlobId id) {
  const std::span<const uint8_t> blob = EmbeddedBlob(id);
  return {blob.begin(), blob.end()};
}

// The textures a game folder holds as the game installs them.
const wchar_t* const kStockNames[] = {
    L"AnimatedMeters.dds",     L"Clarity_AbilityAtlas.dds", L"Clarity_HUDAtlas.dds",   L"Clarity_JungleTimers.dds",
    L"Clarity_LevelUpAtlas.dds", L"Clarity_LevelUpAtlas2.dds", L"Clarity_MenuAtlas.dds", L"FreljordHudAtlas.dds",
    L"HUDAtlas.dds",           L"HUDCenterBar.tga",         L"JungleTimers.dds",       L"KindredUI_Atlas.dds",
    L"MessageBox.dds",         L"MusicPlayerAtlas.dds",     L"SB_Hexakill_Atlas.dds",  L"Spectator.dds",
    L"SpectatorUpdate.dds",    L"TitanBarKingPoroAtlas.dds"};

}  // namespace

std::span<const wchar_t* const> StockTextureNames() { return kStockNames; }

FolderFiles ReadFolderFiles(const std::wstring& folder) {
  FolderFiles files;
  for (const std::wstring& name : FolderNames(folder)) files[name] = ReadFileBytes(folder + L"\\" + name);
  return files;
}

void WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(file);
}

FolderFiles PackTextures(BlobId pack) {
  TempFolder folder(L"kpk");
  if (zip::ExtractBytes(EmbeddedBlob(pack), WideToGbk(folder.Path())).result != 1) return {};
  return ReadFolderFiles(folder.Path());
}

HudGameFolder::HudGameFolder(const std::wstring& parent) {
  game_ = parent + L"\\\u82F1\u96C4\u8054\u76DF";  // 英雄联盟
  textures_ = game_ + L"\\Game\\DATA\\Menu\\Textures";
  for (const wchar_t* part : {L"", L"\\Game", L"\\Game\\DATA", L"\\Game\\DATA\\Menu", L"\\Game\\DATA\\Menu\\Textures"}) {
    if (!CreateDirectoryW((game_ + part).c_str(), nullptr)) return;
  }
  for (const wchar_t* name : kStockNames) {
    const std::string marker = "stock " + WideToGbk(name);
    WriteFileBytes(textures_ + L"\\" + name, std::vector<uint8_t>(marker.begin(), marker.end()));
  }
  stock_ = ReadFolderFiles(textures_);
  made_ = stock_.size() == std::size(kStockNames);
}

FolderFiles AfterInstall(const FolderFiles& before, const HudSkinEntry& skin) {
  FolderFiles expected = before;
  for (auto& [name, bytes] : PackTextures(skin.pack)) expected[name] = bytes;
  expected[GbkToWide(skin.fileName)] = BlobBytes(skin.pack);
  return expected;
}

FolderFiles AfterRestore(const FolderFiles& before) {
  FolderFiles expected = before;
  for (auto& [name, bytes] : PackTextures(StockHudPack.pack)) expected[name] = bytes;
  expected[GbkToWide(StockHudPack.fileName)] = BlobBytes(StockHudPack.pack);
  return expected;
}

}  // namespace driver
