#include "shell/page_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "platform/gbk_literal.h"

namespace {

std::vector<std::string> Labels(int from, int to) {
  std::vector<std::string> names;
  for (int n = from; n <= to; ++n) names.push_back("标签EX"_gbk + std::to_string(n));
  return names;
}

std::set<std::string> SetOf(const std::vector<std::string_view>& names) {
  return std::set<std::string>(names.begin(), names.end());
}

TEST(PageSets, ButtonRow) {
  struct Case {
    std::string_view name, caption;
    int left;
    std::optional<MainWindowPage> page;
  };
  const Case cases[] = {
      {"辅助首页"_gbk, "辅助首页"_gbk, 38, MainWindowPage::HomePage},
      {"界面美化"_gbk, "界面美化"_gbk, 120, MainWindowPage::HudSkinPage},
      {"地图美化"_gbk, "地图美化"_gbk, 202, MainWindowPage::MapSkinPage},
      {"英雄连招"_gbk, "英雄连招"_gbk, 284, MainWindowPage::HeroComboPage},
      {"自定连招"_gbk, "自定连招"_gbk, 366, MainWindowPage::CustomComboPage},
      {"版权介绍"_gbk, "关于助手"_gbk, 448, MainWindowPage::AboutPage},
      {"退出辅助"_gbk, "退出助手"_gbk, 530, std::nullopt},
  };
  auto row = PageButtonRow();
  ASSERT_EQ(row.size(), std::size(cases));
  for (size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(row[i].name, cases[i].name);
    EXPECT_EQ(row[i].caption, cases[i].caption);
    EXPECT_EQ(row[i].left, cases[i].left);
    EXPECT_EQ(row[i].page, cases[i].page);
    if (row[i].page) {
      EXPECT_EQ(&PageButtonOf(*row[i].page), &row[i]);
    }
  }
}

TEST(PageSets, SetSizes) {
  const size_t sizes[kPageCount] = {3, 7, 7, 2, 24, 12};
  std::set<std::string_view> distinct;
  for (int p = 0; p < kPageCount; ++p) {
    auto set = PageControlSet(static_cast<MainWindowPage>(p));
    EXPECT_EQ(set.size(), sizes[p]) << p;
    EXPECT_EQ(std::set<std::string_view>(set.begin(), set.end()).size(), set.size()) << p;
    distinct.insert(set.begin(), set.end());
  }
  EXPECT_EQ(distinct.size(), 52u);
  // The game-folder row is the only overlap, between the two skin pages.
  for (std::string_view shared : {"标签EX4"_gbk, "编辑框EX1"_gbk, "按钮EX1"_gbk}) {
    for (int p = 0; p < kPageCount; ++p) {
      auto set = PageControlSet(static_cast<MainWindowPage>(p));
      bool in = std::find(set.begin(), set.end(), shared) != set.end();
      EXPECT_EQ(in, p == 1 || p == 2) << shared << " page " << p;
    }
  }
}

// The groups as they are listed for page switching, against the split that
// the hero and combo tables give.
TEST(PageSets, HeroOptionControlsSplitAtHeroSeventeen) {
  std::set<std::string> first = {"连招"_gbk, "摸眼2"_gbk, "摸眼4"_gbk, "R闪D"_gbk, "R闪F"_gbk, "瑞文Q后摇"_gbk, "光速QA"_gbk, "全套爆发"_gbk,
                                 "流浪开启"_gbk, "光速WEQ"_gbk, "阿卡丽"_gbk, "小法"_gbk, "机器人"_gbk, "牛头"_gbk, "武器"_gbk, "石头人"_gbk,
                                 "卡特"_gbk, "黑暗"_gbk, "光速"_gbk, "一套"_gbk, "鳄鱼"_gbk, "远程"_gbk, "秒杀"_gbk, "时光"_gbk, "等级3"_gbk, "等级6"_gbk};
  for (const auto& l : Labels(7, 21)) first.insert(l);
  for (const auto& l : Labels(23, 34)) first.insert(l);
  std::set<std::string> second = {"阿木木"_gbk, "小人鱼"_gbk, "亚索"_gbk, "VN", "消耗"_gbk, "完整"_gbk,
                                  "火男消耗"_gbk, "火男秒杀"_gbk, "乌鸦消耗"_gbk, "乌鸦秒杀"_gbk, "蛇女消耗"_gbk, "蛇女秒杀"_gbk,
                                  "标签EX35"_gbk, "标签EX36"_gbk, "标签EX37"_gbk};
  for (const auto& l : Labels(45, 53)) second.insert(l);
  ASSERT_EQ(first.size(), 53u);
  ASSERT_EQ(second.size(), 24u);

  auto kept = HeroOptionControls(1, kLastHeroKeptByHeroPageButton);
  auto hidden = HeroOptionControls(kLastHeroKeptByHeroPageButton + 1, 25);
  EXPECT_EQ(kept.size(), 53u);
  EXPECT_EQ(hidden.size(), 24u);
  EXPECT_EQ(SetOf(kept), first);
  EXPECT_EQ(SetOf(hidden), second);

  auto all = HeroOptionControls();
  EXPECT_EQ(all.size(), 77u);
  EXPECT_EQ(SetOf(all).size(), 77u);
  // Hero by hero, each check box followed by its caption label.
  EXPECT_EQ(std::vector<std::string_view>(all.begin(), all.begin() + 4),
            (std::vector<std::string_view>{"R闪F"_gbk, "标签EX15"_gbk, "R闪D"_gbk, "标签EX13"_gbk}));
  EXPECT_EQ(HeroOptionControls(2, 2),
            (std::vector<std::string_view>{"瑞文Q后摇"_gbk, "标签EX16"_gbk, "光速QA"_gbk, "标签EX17"_gbk, "全套爆发"_gbk, "标签EX18"_gbk,
                                           "标签EX19"_gbk}));
  EXPECT_TRUE(HeroOptionControls(26, 30).empty());
}

TEST(PageSets, PageControlsAreTheSetsAndTheHeroOptions) {
  auto controls = PageControls();
  EXPECT_EQ(controls.size(), 129u);
  EXPECT_EQ(SetOf(controls).size(), 129u);
  std::set<std::string> expected = SetOf(HeroOptionControls());
  for (int p = 0; p < kPageCount; ++p) {
    for (std::string_view name : PageControlSet(static_cast<MainWindowPage>(p))) expected.insert(std::string(name));
  }
  EXPECT_EQ(SetOf(controls), expected);
  // Page buttons are never page controls.
  for (const PageButton& b : PageButtonRow()) EXPECT_EQ(SetOf(controls).count(std::string(b.name)), 0u);
}

}  // namespace

namespace {

// What each page button writes, by the switching rules: each page control
// at most once, its own set shown, the rest hidden, and on the hero page the
// option controls of heroes 1-17 left unwritten.
TEST(PageSets, VisibilityWritesFollowTheSwitchingRules) {
  struct Count {
    MainWindowPage page;
    size_t shown, hidden, unwritten;
  };
  const Count counts[] = {
      {MainWindowPage::HomePage, 3, 126, 0},       {MainWindowPage::HudSkinPage, 7, 122, 0},
      {MainWindowPage::MapSkinPage, 7, 122, 0},    {MainWindowPage::HeroComboPage, 2, 74, 53},
      {MainWindowPage::CustomComboPage, 24, 105, 0}, {MainWindowPage::AboutPage, 12, 117, 0},
  };
  const std::vector<std::string_view> all = PageControls();
  const std::vector<std::string_view> keptByHeroButton = HeroOptionControls(1, 17);
  for (const Count& c : counts) {
    SCOPED_TRACE(static_cast<int>(c.page));
    const std::vector<VisibilityWrite> writes = PageVisibilityWrites(c.page);
    std::set<std::string_view> written;
    size_t shown = 0;
    for (const VisibilityWrite& w : writes) {
      EXPECT_TRUE(written.insert(w.control).second) << w.control << " written twice";
      const auto set = PageControlSet(c.page);
      EXPECT_EQ(w.visible, std::find(set.begin(), set.end(), w.control) != set.end()) << w.control;
      shown += w.visible;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(writes.size() - shown, c.hidden);
    EXPECT_EQ(all.size() - writes.size(), c.unwritten);
    for (std::string_view name : all) {
      const bool kept = c.page == MainWindowPage::HeroComboPage &&
                        std::find(keptByHeroButton.begin(), keptByHeroButton.end(), name) != keptByHeroButton.end();
      EXPECT_EQ(written.contains(name), !kept) << name;
    }
  }
}

}  // namespace
