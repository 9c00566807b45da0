// The 25 heroes of the hero-combo page: their titles in list order, their
// pictures, and where each hero's option rows stand on the page. What an
// option does comes from the combo table (combo_table.h), joined by the name
// of its check box.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "combos/combo_table.h"
#include "data/blobs.h"
#include "platform/gbk_literal.h"

// One option row on a hero's page: the check box on the right, its caption
// label on the left. Places are in the main window's client area.
struct HeroOptionRow {
  std::string_view checkBox;  // joins ComboOptionTable
  int checkBoxTop;
  int labelTop;
  int labelLeft = 0;  // 0: the hero's label left

  const ComboOption& Option() const;  // the combo row of this check box
};

// A control a hero's page shows besides its option rows.
struct HeroExtraLabel {
  std::string_view name;
  int x, y, w, h;
  std::string_view text;  // GBK
};

struct HeroEntry {
  int index;               // 1-25, position in HeroList and in the list box
  std::string_view title;  // GBK
  BlobId picture;          // shown in zuo2 when the hero is picked
  int checkBoxLeft;
  int labelLeft;
  std::span<const HeroOptionRow> rows;  // top to bottom
  std::span<const HeroExtraLabel> extraLabels;

  // The hero's option controls: each row's check box then its caption label,
  // top to bottom, then the extra labels.
  std::vector<std::string_view> Controls() const;

  int LabelLeftOf(const HeroOptionRow& row) const { return row.labelLeft ? row.labelLeft : labelLeft; }
  // The rows of heroes 21-25 were drawn one pixel taller.
  int CheckBoxHeight() const { return index >= 21 ? 26 : 25; }
};

constexpr int kHeroCount = 25;
constexpr int kOptionCheckBoxWidth = 112;
constexpr int kOptionLabelWidth = 240;
constexpr int kOptionLabelHeight = 26;
// Every option check box carries the same text of its own; the caption label
// beside it says what the option does.
constexpr std::string_view kOptionCheckBoxText = "是否开启"_gbk;

std::span<const HeroEntry> HeroTable();
// Hero 1-25; nullptr outside.
const HeroEntry* HeroAt(int index);
// The hero whose page shows this check box; nullptr when none does.
const HeroEntry* HeroOfCheckBox(std::string_view checkBox);
