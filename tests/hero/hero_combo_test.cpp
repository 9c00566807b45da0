// The combos of the real Keldra.exe, played into a stand-in game window of
// the test's own that has the keyboard focus (the game itself cannot run
// here): options are checked by clicking them and hotkeys pressed by real key
// input from this process, as a player does.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "combos/combo_entries.h"
#include "combos/combo_table.h"
#include "tests/support/hero_test_support.h"
#include "platform/gbk_literal.h"

namespace {

using driver::GameWindow;
using namespace herotest;

std::span<const ComboStep> SequenceOf(std::string_view checkBox) { return FindComboOption(checkBox)->sequence; }

using HeroCombos = KeldraTest;

TEST(ComboEntries, ThirtySevenDistinctRoutinesFromTheTable) {
  std::set<LPTHREAD_START_ROUTINE> routines;
  for (int entry = 1; entry <= ComboEntryCount(); ++entry) {
    ASSERT_NE(ComboThreadEntry(entry), nullptr) << entry;
    routines.insert(ComboThreadEntry(entry));
  }
  EXPECT_EQ(routines.size(), 37u);
  EXPECT_EQ(ComboThreadEntry(0), nullptr);
  EXPECT_EQ(ComboThreadEntry(38), nullptr);
}

TEST_F(HeroCombos, OnASharedKeyTheOptionCheckedLastPlaysAndUncheckingAnyDisarmsAll) {
  GameWindow game(kGameArea);
  ASSERT_TRUE(CheckOption(main_, "光速QA"_gbk));  // hero 2, on 2
  ASSERT_TRUE(CheckOption(main_, "小法"_gbk));    // hero 6, on 2 as well
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '2'), SequenceOf("小法"_gbk)));

  // Unchecking 光速QA, which no longer held the key, still disarms 小法.
  ASSERT_TRUE(PickHero(main_, 2));
  ASSERT_TRUE(ClickOption(main_, "光速QA"_gbk, false));
  EXPECT_TRUE(driver::IsChecked(main_, "小法"_gbk));
  EXPECT_TRUE(PlayHotkey(game, '2').empty());

  // Checking it again gives 2 back to 光速QA.
  ASSERT_TRUE(ClickOption(main_, "光速QA"_gbk, true));
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '2'), SequenceOf("光速QA"_gbk)));
}

TEST_F(HeroCombos, AHiddenOptionStillFiresAndAPressWithShiftPlaysNothing) {
  GameWindow game(kGameArea);
  ASSERT_TRUE(CheckOption(main_, "小法"_gbk));
  ASSERT_TRUE(PickHero(main_, 7));  // another hero's rows shown
  EXPECT_FALSE(driver::IsShown(main_, "小法"_gbk));
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '2'), SequenceOf("小法"_gbk)));

  ASSERT_TRUE(ShowPage(main_, "版权介绍"_gbk));  // another page shown
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '2'), SequenceOf("小法"_gbk)));

  const int shift[] = {VK_SHIFT};
  EXPECT_TRUE(PlayHotkey(game, '2', 1000, shift).empty());
  // The press was used up, not the option: the next plain press plays.
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '2'), SequenceOf("小法"_gbk)));
}

TEST_F(HeroCombos, VNClicksLandAtTheCursorAndTheCursorStays) {
  GameWindow game(kGameArea);
  ASSERT_TRUE(CheckOption(main_, "VN"));  // hero 21, on W
  const std::vector<GameWindow::Event> played = PlayHotkey(game, 'W');
  EXPECT_TRUE(PlayedAsWritten(played, SequenceOf("VN")));
  int clicks = 0;
  for (const GameWindow::Event& e : played) {
    if (e.message == WM_KEYDOWN || e.message == WM_KEYUP) continue;
    ++clicks;
    EXPECT_EQ(e.screen.x, kGameCursor.x);
    EXPECT_EQ(e.screen.y, kGameCursor.y);
  }
  EXPECT_EQ(clicks, 4);  // a left and a right click, down and up each
  POINT now{};
  GetCursorPos(&now);
  EXPECT_EQ(now.x, kGameCursor.x);
  EXPECT_EQ(now.y, kGameCursor.y);
}

// A handful of options through the whole real path, each on a key of its own.
// 全套爆发 presses 1, which would fire an option armed on 1, so 光速WEQ (on 1)
// is armed only after it has played.
TEST_F(HeroCombos, AHandfulPlayThroughTheRealPath) {
  GameWindow game(kGameArea);
  const std::string_view options[] = {"摸眼4"_gbk, "摸眼2"_gbk, "全套爆发"_gbk, "蛇女消耗"_gbk, "光速WEQ"_gbk};
  for (std::string_view name : options) {
    SCOPED_TRACE(std::string(name));
    const ComboOption& option = *FindComboOption(name);
    ASSERT_TRUE(CheckOption(main_, name));
    EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, option.hotkey), option.sequence));
  }
  // 摸眼4 and 摸眼2 share one entry: both keys still play W W W.
  EXPECT_TRUE(PlayedAsWritten(PlayHotkey(game, '4'), SequenceOf("摸眼4"_gbk)));
}

}  // namespace
