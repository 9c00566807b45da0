#include "skins/skin_tables.h"

namespace {

constexpr HudSkinEntry kHudSkins[] = {
    {1, "蓝色科技", HudPreview(1), "机器人.Zip", HudPack(1)},
    {2, "冰雪世界", HudPreview(2), "冰雪节.Zip", HudPack(2)},
    {3, "海盗世界", HudPreview(3), "海盗.Zip", HudPack(3)},
    {4, "黑色透明", HudPreview(4), "黑色透明.Zip", HudPack(4)},
    {5, "实体蓝色", HudPreview(5), "实体蓝色.Zip", HudPack(5)},
    {6, "蓝色合金", HudPreview(6), "蓝色合金.Zip", HudPack(6)},
    {7, "黑夜暗影", HudPreview(7), "黑夜暗影.Zip", HudPack(7)},
    {8, "炫酷彩色", HudPreview(8), "炫酷彩色.Zip", HudPack(8)},
    {9, "纯黄金色", HudPreview(9), "纯黄金色.Zip", HudPack(9)},
};

// The list says 冰雪地图 and 早间沙滩, the server and the game folder know the
// archives as 冰雪时节.zip and 沙滩地图.zip.
constexpr MapSkinEntry kMapSkins[] = {
    {1, "城市之风", MapPreview(1), "城市之风.zip", ClientZipsForMap(1)},
    {2, "神秘峡谷", MapPreview(2), "神秘峡谷.zip", ClientZipsForMap(2)},
    {3, "冰雪地图", MapPreview(3), "冰雪时节.zip", ClientZipsForMap(3)},
    {4, "早间沙滩", MapPreview(4), "沙滩地图.zip", ClientZipsForMap(4)},
    {5, "夜间沙滩", MapPreview(5), "夜间沙滩.zip", ClientZipsForMap(5)},
};

}  // namespace

std::span<const HudSkinEntry> HudSkinTable() { return kHudSkins; }
std::span<const MapSkinEntry> MapSkinTable() { return kMapSkins; }

const HudSkinEntry* HudSkinAt(int index) {
  return index >= 1 && index <= kHudSkinCount ? &kHudSkins[index - 1] : nullptr;
}

const MapSkinEntry* MapSkinAt(int index) {
  return index >= 1 && index <= kMapSkinCount ? &kMapSkins[index - 1] : nullptr;
}
