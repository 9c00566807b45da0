// The hero-combo page: the hero list, each hero's option rows and picture,
// and the 38 option check boxes that arm their combos.
#pragma once
#include "combos/combo_table.h"
#include "combos/hero_table.h"

namespace kit {
class Window;
}

// Puts the 25 hero titles into 列表框EX2, in list order; once, at start-up.
void FillHeroList(kit::Window& mainWindow);
// Binds the list's and the 38 check boxes' handlers; once, at start-up.
void BindHeroPage(kit::Window& mainWindow);

// The list's selection: hero 1-25 shows its options; any other index
// (nothing chosen) does nothing.
void OnHeroListSelect(kit::Window& mainWindow);
// Shows exactly this hero's option controls (all 77 are written every time,
// since page switching may have left any mix visible) and its picture in
// zuo2. Touches nothing else.
void ShowHeroOptions(kit::Window& mainWindow, const HeroEntry& hero);

// An option's check box was clicked (its checked state already changed):
// checked arms the option's entry on its hotkey, taking the key from whatever
// held it; unchecked disarms every hotkey of the program, the script's too.
void OnComboOptionClick(kit::Window& mainWindow, const ComboOption& option);
