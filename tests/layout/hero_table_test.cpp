#include "combos/hero_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "platform/gbk_literal.h"

namespace {

// Heroes numbered by their place in the list, each with a title of its own
// (GBK text: no control bytes) and a picture of its own.
TEST(HeroTable, NumberedByListPlaceWithTitleAndPictureOfTheirOwn) {
  auto heroes = HeroTable();
  ASSERT_EQ(heroes.size(), 25u);
  std::set<BlobId> pictures;
  std::set<std::string_view> titles;
  for (int i = 1; i <= 25; ++i) {
    const HeroEntry& h = heroes[i - 1];
    EXPECT_EQ(h.index, i);
    EXPECT_FALSE(h.title.empty()) << i;
    EXPECT_TRUE(std::all_of(h.title.begin(), h.title.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; }))
        << i;
    titles.insert(h.title);
    EXPECT_EQ(static_cast<int>(h.picture), 200 + i);
    pictures.insert(h.picture);
    EXPECT_EQ(HeroAt(i), &h);
  }
  EXPECT_EQ(pictures.size(), 25u);
  EXPECT_EQ(titles.size(), 25u);
  EXPECT_EQ(HeroAt(0), nullptr);
  EXPECT_EQ(HeroAt(26), nullptr);
  EXPECT_EQ(HeroAt(-1), nullptr);
}

// The hero table and the combo table meet by check box name: each of the 38
// options stands on exactly one page, the page of the hero its row names,
// and in the combo table's order.
TEST(HeroTable, JoinsEveryComboOptionOnce) {
  std::vector<const ComboOption*> joined;
  for (const HeroEntry& h : HeroTable()) {
    EXPECT_GE(h.rows.size(), 1u);
    EXPECT_LE(h.rows.size(), 5u);
    for (const HeroOptionRow& row : h.rows) {
      const ComboOption* o = FindComboOption(row.checkBox);
      ASSERT_NE(o, nullptr) << row.checkBox;
      EXPECT_EQ(&row.Option(), o);
      EXPECT_EQ(o->hero, h.index) << row.checkBox;
      EXPECT_EQ(HeroOfCheckBox(row.checkBox), &h);
      joined.push_back(o);
    }
  }
  auto table = ComboOptionTable();
  ASSERT_EQ(joined.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(joined[i], &table[i]) << i;
  EXPECT_EQ(HeroOfCheckBox("是否开启"_gbk), nullptr);
}

// Each hero's page has a row for every combo option of that hero and no
// other, so the combo table alone says how many rows a page shows.
TEST(HeroTable, RowsPerHeroAreTheComboTablesOptionsOfTheHero) {
  for (const HeroEntry& h : HeroTable()) {
    const auto options = ComboOptionTable();
    const auto own = std::count_if(options.begin(), options.end(), [&](const ComboOption& o) { return o.hero == h.index; });
    EXPECT_EQ(h.rows.size(), static_cast<size_t>(own)) << h.index;
  }
}

TEST(HeroTable, OnlyHeroTwoHasTheBindingNote) {
  for (const HeroEntry& h : HeroTable()) {
    if (h.index != 2) {
      EXPECT_TRUE(h.extraLabels.empty()) << h.index;
      continue;
    }
    ASSERT_EQ(h.extraLabels.size(), 1u);
    const HeroExtraLabel& note = h.extraLabels[0];
    EXPECT_EQ(note.name, "标签EX19"_gbk);
    EXPECT_EQ(note.text, "大笑设置为：L\r\n九头蛇放在1号位"_gbk);
  }
}

}  // namespace
