// The HUD skin page's handlers on the main window: the skin list's preview,
// 替换 (install the chosen skin), 还原 (put the stock textures back) and
// 自动搜索 (the game folder from the registry).
#pragma once

#include "skins/hud_outcome.h"

namespace kit {
class Window;
}

// Binds the page's handlers; called once by the main window's start-up.
void BindHudPage(kit::Window& mainWindow);

void OnHudSkinListSelect();
void OnReplaceHudButtonClick();
void OnRestoreHudButtonClick();
void OnAutoSearchButtonClick();

// The work of the worker threads, each step reading the folder box afresh.
HudOutcome InstallHudSkin(int row);  // row 1-9 of the skin table
HudOutcome RestoreHudTextures();
void RestoreHudThreadEntry();
