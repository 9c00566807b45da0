// The hero-combo page's controls: the hero list, the hero's picture, and
// every hero's option rows (a check box with its caption label, and a few
// note labels), all stacked in one area. The list's and the picture's names
// are written here; the option controls' names come from the combo and hero
// tables, where each is written once with what it does.
#pragma once
#include <vector>

#include "combos/combo_table.h"
#include "combos/hero_table.h"
#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"

namespace hero_page {
inline constexpr kit::Name<kit::Listbox> kHeroList{"列表框EX2"_gbk};
inline constexpr kit::Name<kit::Picture> kPicture{"zuo2"};
}  // namespace hero_page

struct HeroPage {
  kit::Listbox& heroList;
  kit::Picture& picture;
  // Hero by hero in list order, each hero's option controls as
  // HeroEntry::Controls() orders them.
  std::vector<std::vector<kit::Control*>> heroControls;
  // The check box of each row of the combo table, in table order.
  std::vector<kit::Choicebox*> optionBoxes;

  template <typename W>
  static HeroPage In(const W& window) {
    using namespace hero_page;
    HeroPage page{kit::Bind(window, kHeroList), kit::Bind(window, kPicture), {}, {}};
    for (const HeroEntry& hero : HeroTable()) {
      std::vector<kit::Control*>& controls = page.heroControls.emplace_back();
      for (const HeroOptionRow& row : hero.rows) {
        controls.push_back(&kit::Bind(window, kit::Name<kit::Choicebox>{row.checkBox}));
        controls.push_back(&kit::Bind(window, kit::Name<kit::Label>{row.Option().captionLabel}));
      }
      for (const HeroExtraLabel& label : hero.extraLabels) {
        controls.push_back(&kit::Bind(window, kit::Name<kit::Label>{label.name}));
      }
    }
    for (const ComboOption& option : ComboOptionTable()) {
      page.optionBoxes.push_back(&kit::Bind(window, kit::Name<kit::Choicebox>{option.checkBox}));
    }
    return page;
  }
};

// The list and the picture, hidden: what the page's button shows.
void AddHeroPageRows(std::vector<kit::ControlSpec>& rows);
// Every hero's option rows and note labels, hidden: the hero list shows
// them hero by hero.
void AddHeroOptionRows(std::vector<kit::ControlSpec>& rows);
