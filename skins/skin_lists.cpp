#include "skins/skin_lists.h"

#include "platform/kit/kit.h"
#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

void FillSkinLists(kit::Window& mainWindow) {
  auto& hudList = mainWindow.Get<kit::Listbox>("列表框EX1"_gbk);
  for (const HudSkinEntry& skin : HudSkinTable()) hudList.InsertItem(skin.index, skin.listText);
  auto& mapList = mainWindow.Get<kit::Listbox>("列表框EX3"_gbk);
  for (const MapSkinEntry& map : MapSkinTable()) mapList.InsertItem(map.index, map.listText);
}
