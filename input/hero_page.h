// The hero-combo page: the hero list, each hero's option rows and picture,
// and the 38 option check boxes that arm their combos.
#pragma once

namespace kit {
class Window;
}

// Puts the 25 hero titles into 列表框EX2, in list order; once, at start-up.
void FillHeroList(kit::Window& mainWindow);
// Binds the list's and the 38 check boxes' handlers; once, at start-up.
void BindHeroPage(kit::Window& mainWindow);
