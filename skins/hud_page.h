// The HUD skin page's handlers on the main window: the skin list's preview,
// 替换 (install the chosen skin), 还原 (put the stock textures back) and
// 自动搜索 (the game folder from the registry).
#pragma once

#include "skins/hud_outcome.h"
#include "skins/hud_page_layout.h"

// Binds the page's handlers and keeps the page for the worker threads;
// called once by the main window's start-up, before any worker starts.
void BindHudPage(const HudPage& page);

void OnHudSkinListSelect(const HudPage& page);
void OnReplaceHudButtonClick(const HudPage& page);
void OnRestoreHudButtonClick();
void OnAutoSearchButtonClick(const GameFolderRow& folder);

// The work of the worker threads, each step reading the folder box afresh
// (of the page bound last).
HudOutcome InstallHudSkin(int row);  // row 1-9 of the skin table
HudOutcome RestoreHudTextures();
void RestoreHudThreadEntry();
