#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

namespace {

constexpr HudSkinEntry kHudSkins[] = {
    {1, "蓝色科技"_gbk, HudPreview(1), "机器人.Zip"_gbk, HudPack(1)},
    {2, "冰雪世界"_gbk, HudPreview(2), "冰雪节.Zip"_gbk, HudPack(2)},
    {3, "海盗世界"_gbk, HudPreview(3), "海盗.Zip"_gbk, HudPack(3)},
    {4, "黑色透明"_gbk, HudPreview(4), "黑色透明.Zip"_gbk, HudPack(4)},
    {5, "实体蓝色"_gbk, HudPreview(5), "实体蓝色.Zip"_gbk, HudPack(5)},
    {6, "蓝色合金"_gbk, HudPreview(6), "蓝色合金.Zip"_gbk, HudPack(6)},
    {7, "黑夜暗影"_gbk, HudPreview(7), "黑夜暗影.Zip"_gbk, HudPack(7)},
    {8, "炫酷彩色"_gbk, HudPreview(8), "炫酷彩色.Zip"_gbk, HudPack(8)},
    {9, "纯黄金色"_gbk, HudPreview(9), "纯黄金色.Zip"_gbk, HudPack(9)},
};

// The list says 冰雪地图 and 早间沙滩, the server and the game folder know the
// archives as 冰雪时节.zip and 沙滩地图.zip.
constexpr MapSkinEntry kMapSkins[] = {
    {1, "城市之风"_gbk, MapPreview(1), "城市之风.zip"_gbk, ClientZipsForMap(1)},
    {2, "神秘峡谷"_gbk, MapPreview(2), "神秘峡谷.zip"_gbk, ClientZipsForMap(2)},
    {3, "冰雪地图"_gbk, MapPreview(3), "冰雪时节.zip"_gbk, ClientZipsForMap(3)},
    {4, "早间沙滩"_gbk, MapPreview(4), "沙滩地图.zip"_gbk, ClientZipsForMap(4)},
    {5, "夜间沙滩"_gbk, MapPreview(5), "夜间沙滩.zip"_gbk, ClientZipsForMap(5)},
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
