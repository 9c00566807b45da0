// The nine HUD skins and the five map skins: what each list shows, the
// picture it previews, the file it writes and the carried block behind it.
#pragma once
#include <span>
#include <string_view>

#include "data/blobs.h"
#include "platform/gbk_literal.h"

struct HudSkinEntry {
  int index;                   // 1-9, position in 列表框EX1
  std::string_view listText;   // GBK
  BlobId preview;              // shown in 图片框EX1
  std::string_view fileName;   // GBK, the pack's name in the texture folder
  BlobId pack;                 // ZIP of textures
};

// The game's stock interface textures, written and extracted by 还原.
struct StockHudPackEntry {
  std::string_view fileName;
  BlobId pack;
};
inline constexpr StockHudPackEntry StockHudPack = {"原文件.Zip"_gbk, BlobId::StockHudPack};

struct MapSkinEntry {
  int index;                  // 1-5, position in 列表框EX3
  std::string_view listText;  // GBK
  BlobId preview;             // shown in 图片框EX2
  std::string_view fileName;  // GBK, the archive on the map server and in <game>\Game
  BlobId clientZips;          // the game's archive list naming this map
};

inline constexpr int kHudSkinCount = 9;
inline constexpr int kMapSkinCount = 5;

std::span<const HudSkinEntry> HudSkinTable();
std::span<const MapSkinEntry> MapSkinTable();
// Row 1-9 / 1-5; nullptr outside.
const HudSkinEntry* HudSkinAt(int index);
const MapSkinEntry* MapSkinAt(int index);

// Game-relative parts of the paths; the game folder is put in front of them
// as it stands, with no separator added or removed.
inline constexpr std::string_view kTexturesFolder = "\\Game\\DATA\\Menu\\Textures";
inline constexpr std::string_view kArchiveFolder = "\\Game\\";
inline constexpr std::string_view kClientZipsFile = "\\Game\\ClientZips.txt";
