// The hero-combo page: the hero list, each hero's option rows and picture,
// and the 38 option check boxes that arm their combos.
#pragma once
#include "combos/hero_page_layout.h"

// Puts the 25 hero titles into the hero list, in list order; once, at start-up.
void FillHeroList(const HeroPage& page);
// Keeps the page and binds the list's and the 38 check boxes' handlers;
// once, at start-up.
void BindHeroPage(const HeroPage& page);

// The list's selection: hero 1-25 shows its options; any other index
// (nothing chosen) does nothing.
void OnHeroListSelect(const HeroPage& page);
// Shows exactly this hero's option controls (all 77 are written every time,
// since page switching may have left any mix visible) and its picture.
// Touches nothing else.
void ShowHeroOptions(const HeroPage& page, const HeroEntry& hero);

// An option's check box was clicked (its checked state already changed):
// checked arms the option's entry on its hotkey, taking the key from whatever
// held it; unchecked disarms every hotkey of the program, the script's too.
void OnComboOptionClick(const kit::Choicebox& box, const ComboOption& option);
