#include "input/hero_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "platform/gbk_literal.h"

namespace {

TEST(HeroTable, TitlesInListOrder) {
  const std::string_view titles[] = {
      "盲僧"_gbk,     "放逐之刃"_gbk, "流浪法师"_gbk, "影流之主"_gbk, "暗影之拳"_gbk,   "邪恶小法师"_gbk, "蒸汽机器人"_gbk,
      "牛头酋长"_gbk, "武器大师"_gbk, "熔岩巨兽"_gbk, "不祥之刃"_gbk, "暗黑元首"_gbk,   "曙光女神"_gbk,   "荒漠屠夫"_gbk,
      "诡术妖姬"_gbk, "时光守护者"_gbk, "圣锤之毅"_gbk, "殇之木乃伊"_gbk, "潮汐海灵"_gbk, "疾风剑豪"_gbk,   "暗夜猎手"_gbk,
      "沙漠皇帝"_gbk, "复仇焰魂"_gbk, "策士统领"_gbk, "魔蛇之拥"_gbk,
  };
  auto heroes = HeroTable();
  ASSERT_EQ(heroes.size(), 25u);
  std::set<BlobId> pictures;
  for (int i = 1; i <= 25; ++i) {
    const HeroEntry& h = heroes[i - 1];
    EXPECT_EQ(h.index, i);
    EXPECT_EQ(h.title, titles[i - 1]);
    EXPECT_EQ(static_cast<int>(h.picture), 200 + i);
    pictures.insert(h.picture);
    EXPECT_EQ(HeroAt(i), &h);
  }
  EXPECT_EQ(pictures.size(), 25u);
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

TEST(HeroTable, RowsPerHero) {
  const size_t rows[25] = {5, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 2, 2, 2};
  for (const HeroEntry& h : HeroTable()) EXPECT_EQ(h.rows.size(), rows[h.index - 1]) << h.index;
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
