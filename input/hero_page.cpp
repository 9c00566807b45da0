#include "input/hero_page.h"

#include "platform/kit/kit.h"

void FillHeroList(kit::Window& mainWindow) {}
void BindHeroPage(kit::Window& mainWindow) {}
