#include "shell/page_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combos/hero_table.h"
#include "platform/gbk_literal.h"
#include "shell/main_window_layout.h"

namespace {

std::set<std::string> SetOf(const std::vector<std::string_view>& names) {
  return std::set<std::string>(names.begin(), names.end());
}

// A page's set as owned texts, whatever container the set comes in.
std::vector<std::string> SetList(MainWindowPage page) {
  std::vector<std::string> names;
  for (auto name : PageControlSet(page)) names.push_back(std::string(name));
  return names;
}
bool InSet(MainWindowPage page, std::string_view name) {
  for (auto n : PageControlSet(page)) {
    if (n == name) return true;
  }
  return false;
}

// The row under the pages: one button per page, in page order, then the
// button that ends the program; the buttons stand side by side, each its
// width right of the one before, inside the window.
TEST(PageSets, ButtonRow) {
  auto row = PageButtonRow();
  ASSERT_EQ(row.size(), static_cast<size_t>(kPageCount) + 1);
  std::set<std::string_view> names;
  for (size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(row[i].name);
    EXPECT_TRUE(names.insert(row[i].name).second) << "name given twice";
    EXPECT_FALSE(row[i].caption.empty());
    if (i < static_cast<size_t>(kPageCount)) {
      ASSERT_TRUE(row[i].page.has_value());
      EXPECT_EQ(static_cast<size_t>(*row[i].page), i);
      EXPECT_EQ(&PageButtonOf(*row[i].page), &row[i]);
    } else {
      EXPECT_FALSE(row[i].page.has_value()) << "the last button ends the program";
    }
    if (i > 0) {
      EXPECT_EQ(row[i].left, row[i - 1].left + kPageButtonWidth);
    }
  }
  // Centred in the 650-pixel window, give or take a pixel.
  const int right = 650 - (row.back().left + kPageButtonWidth);
  EXPECT_GT(row.front().left, 0);
  EXPECT_NEAR(row.front().left, right, 2);
  // A page button is never one of the controls a page shows or hides.
  const std::set<std::string> controls = SetOf(PageControls());
  for (const PageButton& b : row) EXPECT_EQ(controls.count(std::string(b.name)), 0u) << b.name;
}

// The row's rules: the six page buttons in page order, then the one that
// ends the program; side by side without gaps, each 82 wide, the first at
// the window's left margin and the last inside the window; names unique.
TEST(PageSets, ButtonRowFollowsItsRules) {
  auto row = PageButtonRow();
  ASSERT_EQ(row.size(), size_t{kPageCount} + 1);
  std::set<std::string_view> names;
  for (size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(row[i].name);
    names.insert(row[i].name);
    EXPECT_FALSE(row[i].caption.empty());
    if (i < size_t{kPageCount}) {
      EXPECT_EQ(row[i].page, static_cast<MainWindowPage>(i));
      EXPECT_EQ(&PageButtonOf(static_cast<MainWindowPage>(i)), &row[i]);
    } else {
      EXPECT_EQ(row[i].page, std::nullopt);
      EXPECT_EQ(&ExitButton(), &row[i]);
    }
    EXPECT_EQ(row[i].left, i == 0 ? 38 : row[i - 1].left + kPageButtonWidth);
  }
  EXPECT_EQ(names.size(), row.size());
  EXPECT_LE(row.back().left + kPageButtonWidth, kMainWindowWidth);
  EXPECT_EQ(kPageButtonTop, 369);
  EXPECT_EQ(kPageButtonWidth, 82);
  EXPECT_EQ(kPageButtonHeight, 56);
}

// Each page shows a set of its own, without repeats; the only controls two
// pages share are those of the game-folder row, which both skin pages show
// and no other page does.
TEST(PageSets, SetsAreTheirOwnButTheGameFolderRow) {
  std::map<std::string, std::set<int>> pagesOf;
  for (int p = 0; p < kPageCount; ++p) {
    const auto set = SetList(static_cast<MainWindowPage>(p));
    EXPECT_FALSE(set.empty()) << p;
    EXPECT_EQ(std::set<std::string>(set.begin(), set.end()).size(), set.size()) << p << ": a repeat";
    for (const std::string& name : set) pagesOf[name].insert(p);
  }
  const std::set<int> skinPages = {static_cast<int>(MainWindowPage::HudSkinPage),
                                   static_cast<int>(MainWindowPage::MapSkinPage)};
  std::set<std::string> shared;
  for (const auto& [name, pages] : pagesOf) {
    if (pages.size() == 1) continue;
    EXPECT_EQ(pages, skinPages) << name;
    shared.insert(name);
  }
  EXPECT_EQ(shared, (std::set<std::string>{"标签EX4"_gbk, "编辑框EX1"_gbk, "按钮EX1"_gbk}));
  // No hero option is shown by a page button: the hero list shows them.
  for (std::string_view name : HeroOptionControls()) EXPECT_EQ(pagesOf.count(std::string(name)), 0u) << name;
}

// The option controls are the hero table's, hero by hero: any range of
// heroes is the heroes' controls in turn, and the split the hero page button
// makes (heroes 1-17 kept, 18-25 hidden) covers every option control once.
TEST(PageSets, HeroOptionControlsAreTheHeroTablesHeroByHero) {
  std::vector<std::string_view> joined;
  for (const HeroEntry& hero : HeroTable()) {
    SCOPED_TRACE(hero.index);
    const auto own = HeroOptionControls(hero.index, hero.index);
    EXPECT_EQ(own, hero.Controls());
    // Each of the hero's combo options: its check box, then its caption label.
    for (const ComboOption& o : ComboOptionTable()) {
      if (o.hero != hero.index) continue;
      auto box = std::find(own.begin(), own.end(), o.checkBox);
      ASSERT_NE(box, own.end()) << o.checkBox;
      ASSERT_NE(box + 1, own.end()) << o.checkBox;
      EXPECT_EQ(*(box + 1), o.captionLabel) << o.checkBox;
    }
    joined.insert(joined.end(), own.begin(), own.end());
  }
  const auto all = HeroOptionControls();
  EXPECT_EQ(all, joined);
  EXPECT_EQ(SetOf(all).size(), all.size()) << "a control of two heroes";
  // Every combo option's two controls are among them.
  for (const ComboOption& o : ComboOptionTable()) {
    EXPECT_EQ(SetOf(all).count(std::string(o.checkBox)), 1u) << o.checkBox;
    EXPECT_EQ(SetOf(all).count(std::string(o.captionLabel)), 1u) << o.captionLabel;
  }

  auto kept = HeroOptionControls(1, kLastHeroKeptByHeroPageButton);
  auto hidden = HeroOptionControls(kLastHeroKeptByHeroPageButton + 1, kHeroCount);
  EXPECT_FALSE(kept.empty());
  EXPECT_FALSE(hidden.empty());
  std::vector<std::string_view> both = kept;
  both.insert(both.end(), hidden.begin(), hidden.end());
  EXPECT_EQ(both, all);
  EXPECT_TRUE(HeroOptionControls(kHeroCount + 1, kHeroCount + 5).empty());
  EXPECT_TRUE(HeroOptionControls(3, 2).empty());
}

TEST(PageSets, PageControlsAreTheSetsAndTheHeroOptions) {
  auto controls = PageControls();
  EXPECT_EQ(SetOf(controls).size(), controls.size()) << "a control listed twice";
  std::set<std::string> expected = SetOf(HeroOptionControls());
  for (int p = 0; p < kPageCount; ++p) {
    for (auto name : PageControlSet(static_cast<MainWindowPage>(p))) expected.insert(std::string(name));
  }
  EXPECT_EQ(SetOf(controls), expected);
  // Page buttons are never page controls.
  for (const PageButton& b : PageButtonRow()) EXPECT_EQ(SetOf(controls).count(std::string(b.name)), 0u);
}

// What each page button writes, by the switching rules: each page control
// at most once, its own set shown, the rest hidden, and on the hero page the
// option controls of heroes 1-17 left unwritten.
TEST(PageSets, VisibilityWritesFollowTheSwitchingRules) {
  const std::vector<std::string_view> all = PageControls();
  const std::vector<std::string_view> keptByHeroButton = HeroOptionControls(1, kLastHeroKeptByHeroPageButton);
  for (int p = 0; p < kPageCount; ++p) {
    const MainWindowPage page = static_cast<MainWindowPage>(p);
    SCOPED_TRACE(p);
    const size_t unwritten = page == MainWindowPage::HeroComboPage ? keptByHeroButton.size() : 0;
    const std::vector<VisibilityWrite> writes = PageVisibilityWrites(page);
    std::set<std::string_view> written;
    size_t shown = 0;
    for (const VisibilityWrite& w : writes) {
      EXPECT_TRUE(written.insert(w.control).second) << w.control << " written twice";
      EXPECT_EQ(w.visible, InSet(page, w.control)) << w.control;
      shown += w.visible;
    }
    EXPECT_EQ(shown, PageControlSet(page).size()) << "each control of the page's set shown";
    EXPECT_EQ(all.size() - writes.size(), unwritten);
    for (std::string_view name : all) {
      const bool kept = page == MainWindowPage::HeroComboPage &&
                        std::find(keptByHeroButton.begin(), keptByHeroButton.end(), name) != keptByHeroButton.end();
      EXPECT_EQ(written.contains(name), !kept) << name;
    }
  }
}

// The counts the page switching is known by, independent of how the tables
// are written: 52 distinct controls in the six sets, 77 hero option
// controls split 53 (heroes 1-17, left as they are by the hero page button)
// and 24 (heroes 18-25, hidden by it), and for each button how many
// controls it shows, hides and leaves unwritten.
TEST(PageSets, EachButtonWritesTheKnownCounts) {
  std::set<std::string> inSets;
  for (int p = 0; p < kPageCount; ++p) {
    for (auto name : PageControlSet(static_cast<MainWindowPage>(p))) inSets.insert(std::string(name));
  }
  EXPECT_EQ(inSets.size(), 52u);
  EXPECT_EQ(HeroOptionControls().size(), 77u);
  EXPECT_EQ(HeroOptionControls(1, 17).size(), 53u);
  EXPECT_EQ(HeroOptionControls(18, 25).size(), 24u);
  EXPECT_EQ(PageControls().size(), 129u);

  struct Counts {
    MainWindowPage page;
    size_t shown, hidden, unwritten;
  };
  const Counts table[] = {
      {MainWindowPage::HomePage, 3, 126, 0},       {MainWindowPage::HudSkinPage, 7, 122, 0},
      {MainWindowPage::MapSkinPage, 7, 122, 0},    {MainWindowPage::HeroComboPage, 2, 74, 53},
      {MainWindowPage::CustomComboPage, 24, 105, 0}, {MainWindowPage::AboutPage, 12, 117, 0},
  };
  for (const Counts& c : table) {
    SCOPED_TRACE(static_cast<int>(c.page));
    size_t shown = 0, hidden = 0;
    for (const VisibilityWrite& w : PageVisibilityWrites(c.page)) (w.visible ? shown : hidden) += 1;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(hidden, c.hidden);
    EXPECT_EQ(PageControls().size() - shown - hidden, c.unwritten);
  }
  // The split falls between 圣锤之毅 and 殇之木乃伊 in the hero list.
  EXPECT_EQ(HeroTable()[16].title, "圣锤之毅"_gbk);
  EXPECT_EQ(HeroTable()[17].title, "殇之木乃伊"_gbk);
}

}  // namespace
