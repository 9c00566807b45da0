// The two skin lists: the nine HUD skins in 列表框EX1 and the five maps in
// 列表框EX3, filled once by the main window's start-up, nothing selected.
#pragma once

namespace kit {
class Window;
}

void FillSkinLists(kit::Window& mainWindow);
