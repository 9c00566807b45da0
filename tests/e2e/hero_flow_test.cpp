// A player opens the hero page, picks a champion, reads its options, checks
// one and presses its hotkey while the game (a stand-in window of the
// test's own that records what reaches it) has the focus: the combo's keys
// and clicks arrive in order and on time, once per press, until the option
// is unchecked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "combos/combo_player.h"
#include "combos/combo_table.h"
#include "combos/hero_table.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

using driver::GameWindow;
using namespace herotest;

// Each interval between two arrived events against its nominal length.
std::vector<double> StepErrors(const std::vector<GameWindow::Event>& events, std::span<const ComboStep> steps) {
  const std::vector<ComboEvent> nominal = NominalEvents(steps);
  std::vector<double> errors;
  for (size_t i = 1; i < events.size() && i < nominal.size(); ++i) {
    errors.push_back(rt::CounterMs(events[i].time - events[i - 1].time) - (nominal[i].atMs - nominal[i - 1].atMs));
  }
  return errors;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

using HeroFlow = KeldraTest;

// VN (hero 21, on W) presses keys and clicks at the cursor.
TEST_F(HeroFlow, APickedChampionsComboIsArmedAndPlaysOnItsKeyOncePerPressUntilUnchecked) {
  const ComboOption& vn = *FindComboOption("VN");
  const HeroEntry& hero = *HeroAt(vn.hero);
  GameWindow game(kGameArea);

  ASSERT_TRUE(ShowPage(main_, "英雄连招"_gbk));
  ASSERT_TRUE(PickHero(main_, hero.index));
  // The champion's picture and its option rows, each with its caption.
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main_, "zuo2") > 0; }, 5000));
  for (const HeroOptionRow& row : hero.rows) {
    const ComboOption& option = row.Option();
    EXPECT_TRUE(driver::IsShown(main_, option.checkBox)) << option.checkBox;
    EXPECT_TRUE(driver::IsShown(main_, option.captionLabel)) << option.captionLabel;
    EXPECT_FALSE(driver::IsChecked(main_, option.checkBox)) << option.checkBox;
  }
  EXPECT_EQ(e2e::ScreenshotAndCheck(main_, MainWindowPage::HeroComboPage, L"e2e-hero-page.png"),
            std::vector<std::string>{});

  // Armed by a click on its box; the key pressed in the game plays it.
  ASSERT_TRUE(ClickOption(main_, vn.checkBox, true));
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    const std::vector<GameWindow::Event> played = PlayHotkey(game, vn.hotkey);
    EXPECT_TRUE(PlayedAsWritten(played, vn.sequence));
    if (played.empty()) continue;
    // The hotkey's own press reached the game too: when the player pressed.
    int64_t pressed = played.front().time;
    for (const GameWindow::Event& e : game.KeyEvents()) {
      if (e.vk == vn.hotkey && e.message == WM_KEYDOWN) {
        pressed = e.time;
        break;
      }
    }
    // The clicks land where the cursor stands, and the cursor stays there.
    for (const GameWindow::Event& e : played) {
      if (e.message == WM_KEYDOWN || e.message == WM_KEYUP) continue;
      EXPECT_EQ(e.screen.x, kGameCursor.x);
      EXPECT_EQ(e.screen.y, kGameCursor.y);
    }
    // The timing as the game saw it, printed for people to read; the bounds
    // are PlayedAsWritten's (a loaded machine only makes steps late).
    std::vector<double> errors = StepErrors(played, vn.sequence);
    // The combo's own opening wait is not latency.
    const double latency = rt::CounterMs(played.front().time - pressed) - NominalEvents(vn.sequence).front().atMs;
    std::printf("press %d: first event %.1f ms after the hotkey went down, beyond the combo's opening wait; "
                "step error median %+.2f ms, worst %+.2f ms over %zu steps\n",
                press, latency, Median(errors), errors.empty() ? 0.0 : *std::max_element(errors.begin(), errors.end()),
                errors.size());
    // From the press to the first event: the 10 ms poll and a thread's
    // start, stretched by the load, never seconds.
    EXPECT_LT(latency, 1500);
  }

  // Unchecked, the key plays nothing; it still reaches the game.
  ASSERT_TRUE(PickHero(main_, hero.index));
  ASSERT_TRUE(ClickOption(main_, vn.checkBox, false));
  EXPECT_TRUE(PlayHotkey(game, vn.hotkey).empty());
  EXPECT_EQ(game.KeyEvents().size(), 2u) << "the hotkey's own press reaches the game";
}

}  // namespace
