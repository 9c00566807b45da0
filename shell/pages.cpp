#include "shell/pages.h"

#include "platform/kit/kit.h"

void HideAllPages(kit::Window& mainWindow) {}
void ShowPage(kit::Window& mainWindow, MainWindowPage page) {}
void BindPageButtons(kit::Window& mainWindow) {}
