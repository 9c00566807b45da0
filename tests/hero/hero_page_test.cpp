// The hero-combo page of the real Keldra.exe: the hero list, each hero's
// option rows and picture, as the player meets them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combos/hero_table.h"
#include "shell/page_sets.h"
#include "tests/support/hero_test_support.h"
#include "platform/gbk_literal.h"

namespace {

using namespace herotest;

// A picture box without a picture shows its background and little else; a
// hero's illustration has thousands of colours.
constexpr int kPlainColours = 16;
constexpr int kPictureColours = 200;

class HeroPage : public KeldraTest {
 protected:
  void SetUp() override {
    KeldraTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowPage(main_, "英雄连招"_gbk));
  }
  std::vector<std::string> VisibleOptionControls() const {
    std::vector<std::string> shown;
    for (std::string_view name : HeroOptionControls()) {
      if (driver::IsShown(main_, name)) shown.emplace_back(name);
    }
    return shown;
  }
  int PictureColours() const { return driver::DistinctColours(driver::ScreenRectOf(main_, "zuo2")); }
};

TEST_F(HeroPage, FirstVisitShowsTheTitlesInOrderNoPictureAndNoOption) {
  ASSERT_EQ(driver::ListCount(main_, "列表框EX2"_gbk), kHeroCount);
  for (const HeroEntry& hero : HeroTable()) {
    EXPECT_EQ(driver::ListItemText(main_, "列表框EX2"_gbk, hero.index), hero.title) << hero.index;
  }
  EXPECT_EQ(driver::ListCurrentIndex(main_, "列表框EX2"_gbk), 0);
  EXPECT_TRUE(driver::IsShown(main_, "zuo2"));
  EXPECT_LE(PictureColours(), kPlainColours);
  EXPECT_TRUE(VisibleOptionControls().empty());
}

TEST_F(HeroPage, EachHeroShowsExactlyItsOwnRowsAndItsPicture) {
  for (const HeroEntry& hero : HeroTable()) {
    SCOPED_TRACE(hero.index);
    ASSERT_TRUE(PickHero(main_, hero.index));
    EXPECT_EQ(driver::ListCurrentIndex(main_, "列表框EX2"_gbk), hero.index);
    std::vector<std::string> own;
    for (std::string_view name : hero.Controls()) own.emplace_back(name);
    std::vector<std::string> shown = VisibleOptionControls();
    std::sort(own.begin(), own.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, own);
    EXPECT_GE(PictureColours(), kPictureColours);
  }
  // Hero 2's page carries the note on the game bindings its combos expect.
  ASSERT_TRUE(PickHero(main_, 2));
  EXPECT_TRUE(driver::IsShown(main_, "标签EX19"_gbk));
  EXPECT_EQ(driver::ControlText(main_, "标签EX19"_gbk), "大笑设置为：L\r\n九头蛇放在1号位"_gbk);
}

TEST_F(HeroPage, AHiddenOptionStaysChecked) {
  ASSERT_TRUE(CheckOption(main_, "机器人"_gbk));  // hero 7
  ASSERT_TRUE(PickHero(main_, 8));
  EXPECT_FALSE(driver::IsShown(main_, "机器人"_gbk));
  EXPECT_TRUE(driver::IsChecked(main_, "机器人"_gbk));
  ASSERT_TRUE(PickHero(main_, 7));
  EXPECT_TRUE(driver::IsChecked(main_, "机器人"_gbk));
}

TEST_F(HeroPage, ComingBackKeepsThePickAndThePictureButShowsNoRowUntilAPick) {
  ASSERT_TRUE(PickHero(main_, 3));
  ASSERT_TRUE(ShowPage(main_, "自定连招"_gbk));
  ASSERT_TRUE(ShowPage(main_, "英雄连招"_gbk));
  EXPECT_EQ(driver::ListCurrentIndex(main_, "列表框EX2"_gbk), 3);
  EXPECT_GE(PictureColours(), kPictureColours);
  EXPECT_TRUE(VisibleOptionControls().empty());
  ASSERT_TRUE(PickHero(main_, 4));
  EXPECT_EQ(VisibleOptionControls().size(), 2u);
}

}  // namespace
