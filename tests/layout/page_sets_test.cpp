#include "shell/page_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Labels(int from, int to) {
  std::vector<std::string> names;
  for (int n = from; n <= to; ++n) names.push_back("标签EX" + std::to_string(n));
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
      {"辅助首页", "辅助首页", 38, MainWindowPage::HomePage},
      {"界面美化", "界面美化", 120, MainWindowPage::HudSkinPage},
      {"地图美化", "地图美化", 202, MainWindowPage::MapSkinPage},
      {"英雄连招", "英雄连招", 284, MainWindowPage::HeroComboPage},
      {"自定连招", "自定连招", 366, MainWindowPage::CustomComboPage},
      {"版权介绍", "关于助手", 448, MainWindowPage::AboutPage},
      {"退出辅助", "退出助手", 530, std::nullopt},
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
  for (std::string_view shared : {"标签EX4", "编辑框EX1", "按钮EX1"}) {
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
  std::set<std::string> first = {"连招", "摸眼2", "摸眼4", "R闪D", "R闪F", "瑞文Q后摇", "光速QA", "全套爆发",
                                 "流浪开启", "光速WEQ", "阿卡丽", "小法", "机器人", "牛头", "武器", "石头人",
                                 "卡特", "黑暗", "光速", "一套", "鳄鱼", "远程", "秒杀", "时光", "等级3", "等级6"};
  for (const auto& l : Labels(7, 21)) first.insert(l);
  for (const auto& l : Labels(23, 34)) first.insert(l);
  std::set<std::string> second = {"阿木木", "小人鱼", "亚索", "VN", "消耗", "完整",
                                  "火男消耗", "火男秒杀", "乌鸦消耗", "乌鸦秒杀", "蛇女消耗", "蛇女秒杀",
                                  "标签EX35", "标签EX36", "标签EX37"};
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
            (std::vector<std::string_view>{"R闪F", "标签EX15", "R闪D", "标签EX13"}));
  EXPECT_EQ(HeroOptionControls(2, 2),
            (std::vector<std::string_view>{"瑞文Q后摇", "标签EX16", "光速QA", "标签EX17", "全套爆发", "标签EX18",
                                           "标签EX19"}));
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
