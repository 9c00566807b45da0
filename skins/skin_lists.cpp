#include "skins/skin_lists.h"

#include "platform/kit/kit.h"
#include "skins/skin_tables.h"

void FillSkinLists(const HudPage& hud, const MapPage& map) {
  for (const HudSkinEntry& skin : HudSkinTable()) hud.skinList.InsertItem(skin.index, skin.listText);
  for (const MapSkinEntry& entry : MapSkinTable()) map.mapList.InsertItem(entry.index, entry.listText);
}
