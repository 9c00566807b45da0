#include "combos/hero_page.h"

#include <optional>

#include "combos/combo_entries.h"
#include "data/blobs.h"
#include "keys/hotkeys.h"
#include "platform/kit/kit.h"

namespace {
// The page the handlers serve; its controls live for the whole run.
std::optional<HeroPage> boundPage;
}  // namespace

void FillHeroList(const HeroPage& page) {
  for (const HeroEntry& hero : HeroTable()) page.heroList.InsertItem(hero.index, hero.title);
}

void BindHeroPage(const HeroPage& page) {
  const HeroPage* bound = &boundPage.emplace(page);
  bound->heroList.onItemChosen = [bound] { OnHeroListSelect(*bound); };
  const std::span<const ComboOption> options = ComboOptionTable();
  for (size_t i = 0; i < options.size(); ++i) {
    kit::Choicebox* box = bound->optionBoxes[i];
    const ComboOption* option = &options[i];
    box->onClick = [box, option] { OnComboOptionClick(*box, *option); };
  }
}

void OnHeroListSelect(const HeroPage& page) {
  if (const HeroEntry* hero = HeroAt(page.heroList.CurrentIndex())) ShowHeroOptions(page, *hero);
}

void ShowHeroOptions(const HeroPage& page, const HeroEntry& hero) {
  for (const HeroEntry& each : HeroTable()) {
    for (kit::Control* control : page.heroControls[static_cast<size_t>(each.index - 1)]) {
      control->SetVisible(each.index == hero.index);
    }
  }
  page.picture.SetPicture(EmbeddedBlob(hero.picture));
}

void OnComboOptionClick(const kit::Choicebox& box, const ComboOption& option) {
  // Unchecking cannot disarm this option alone: the record of its key may by
  // now hold another option's entry or the script's, so every hotkey goes.
  if (box.Checked()) RegisterHotkey(ComboThreadEntry(ComboEntryIndex(option)), option.hotkey);
  if (!box.Checked()) UnregisterHotkey();
}
