#include "skins/map_page.h"

#include "platform/kit/kit.h"

void BindMapPage(kit::Window& mainWindow) {}
