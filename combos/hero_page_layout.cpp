#include "combos/hero_page_layout.h"

void AddHeroPageRows(std::vector<kit::ControlSpec>& rows) {
  using namespace hero_page;
  rows.push_back(kit::Row(kHeroList, 68, 61, 85, 286, "", kit::kHidden));
  rows.push_back(kit::Row(kPicture, 192, 198, 344, 151, "", kit::kHidden));
}

void AddHeroOptionRows(std::vector<kit::ControlSpec>& rows) {
  for (const HeroEntry& hero : HeroTable()) {
    for (const HeroOptionRow& row : hero.rows) {
      const ComboOption& option = row.Option();
      rows.push_back(kit::Row(kit::Name<kit::Label>{option.captionLabel}, hero.LabelLeftOf(row), row.labelTop,
                              kOptionLabelWidth, kOptionLabelHeight, option.caption, kit::kHidden));
      rows.push_back(kit::Row(kit::Name<kit::Choicebox>{option.checkBox}, hero.checkBoxLeft, row.checkBoxTop,
                              kOptionCheckBoxWidth, hero.CheckBoxHeight(), kOptionCheckBoxText, kit::kHidden));
    }
    for (const HeroExtraLabel& label : hero.extraLabels) {
      rows.push_back(kit::Row(kit::Name<kit::Label>{label.name}, label.x, label.y, label.w, label.h, label.text,
                              kit::kHidden));
    }
  }
}
