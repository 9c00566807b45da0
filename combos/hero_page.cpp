#include "combos/hero_page.h"

#include "combos/combo_entries.h"
#include "data/blobs.h"
#include "keys/hotkeys.h"
#include "platform/kit/kit.h"
#include "platform/gbk_literal.h"

namespace {
constexpr std::string_view kHeroList = "列表框EX2"_gbk;
constexpr std::string_view kHeroPicture = "zuo2";
}  // namespace

void FillHeroList(kit::Window& mainWindow) {
  auto& list = mainWindow.Get<kit::Listbox>(kHeroList);
  for (const HeroEntry& hero : HeroTable()) list.InsertItem(hero.index, hero.title);
}

void BindHeroPage(kit::Window& mainWindow) {
  kit::Window* window = &mainWindow;
  mainWindow.Get<kit::Listbox>(kHeroList).onItemChosen = [window] { OnHeroListSelect(*window); };
  for (const ComboOption& option : ComboOptionTable()) {
    const ComboOption* row = &option;
    mainWindow.Get<kit::Choicebox>(option.checkBox).onClick = [window, row] { OnComboOptionClick(*window, *row); };
  }
}

void OnHeroListSelect(kit::Window& mainWindow) {
  if (const HeroEntry* hero = HeroAt(mainWindow.Get<kit::Listbox>(kHeroList).CurrentIndex())) {
    ShowHeroOptions(mainWindow, *hero);
  }
}

void ShowHeroOptions(kit::Window& mainWindow, const HeroEntry& hero) {
  for (const HeroEntry& each : HeroTable()) {
    for (std::string_view name : each.Controls()) {
      if (kit::Control* control = mainWindow.Find(name)) control->SetVisible(each.index == hero.index);
    }
  }
  mainWindow.Get<kit::Picture>(kHeroPicture).SetPicture(EmbeddedBlob(hero.picture));
}

void OnComboOptionClick(kit::Window& mainWindow, const ComboOption& option) {
  // Unchecking cannot disarm this option alone: the record of its key may by
  // now hold another option's entry or the script's, so every hotkey goes.
  auto& box = mainWindow.Get<kit::Choicebox>(option.checkBox);
  if (box.Checked()) RegisterHotkey(ComboThreadEntry(ComboEntryIndex(option)), option.hotkey);
  if (!box.Checked()) UnregisterHotkey();
}
