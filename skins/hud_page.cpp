#include "skins/hud_page.h"

#include "platform/kit/kit.h"

void BindHudPage(kit::Window& mainWindow) {}
