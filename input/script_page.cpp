#include "input/script_page.h"

#include "platform/kit/kit.h"

void BindScriptPage(kit::Window& mainWindow) {}
