// The two skin lists: the nine HUD skins and the five maps, filled once by
// the main window's start-up, nothing selected.
#pragma once
#include "skins/hud_page_layout.h"
#include "skins/map_page_layout.h"

void FillSkinLists(const HudPage& hud, const MapPage& map);
