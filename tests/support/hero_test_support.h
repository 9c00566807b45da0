// What the tests of the real program's hero page share: starting Keldra,
// clicking through its pages and hero list as a player does, and reading
// what a combo played into the stand-in game window.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "combos/combo_table.h"
#include "tests/support/keldra_driver.h"

namespace herotest {

// A test on a Keldra.exe of its own, started with its main window showing
// and closed at the end as a player closes it (the window's close button),
// rather than ended from outside.
class KeldraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keldra_.Started());
    main_ = keldra_.WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    if (main_ && IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
    EXPECT_EQ(keldra_.WaitForExit(), 0);
  }
  driver::KeldraProcess keldra_;
  HWND main_ = nullptr;
};

// The stand-in game window's place: right of Keldra's window (50,50 to
// 700,502), so clicks meant for one never land on the other.
constexpr RECT kGameArea{720, 40, 1010, 420};

// Timing tolerance of a played step, measured where the game window receives
// the events: an interval may come up to 15 ms short and up to 60 ms long.
// The player never sends early (its waits end on timers that do not fire
// early); a short interval is the first event's delivery to the game window
// delayed more than the second's. Under Wine a hold or gap is typically 1 ms
// long and its 99th percentile a few ms; the rest is room for a machine
// loaded by parallel builds.
constexpr double kEarlyMs = 15;
constexpr double kLateMs = 60;

using driver::Activate;
using driver::ShowPage;
// Clicks hero 1-25 in the hero list and waits until its first check box shows.
bool PickHero(HWND main, int hero);
// Clicks an option's check box until it has the state wanted (one click).
bool ClickOption(HWND main, std::string_view checkBox, bool wantChecked);
// Shows the hero page, picks the option's hero and checks the option.
bool CheckOption(HWND main, std::string_view checkBox);

// How long a hotkey is held, as a player's press lasts. Not shorter: under
// Wine, GetAsyncKeyState in a process that did not make the input itself
// answers "up" from a cache for up to 50 ms after its last query, so the
// poll can miss a tap shorter than that (Windows reads the live state).
constexpr int kTapHoldMs = 120;

// Where the cursor stands while a combo plays: inside the game window.
constexpr POINT kGameCursor{(kGameArea.left + kGameArea.right) / 2, (kGameArea.top + kGameArea.bottom) / 2};

// Gives the game window the focus, puts the cursor at kGameCursor, taps
// `hotkey` (kTapHoldMs), waits
// until nothing has arrived for `quietMs` and gives what arrived, without
// the events of the hotkey itself (which reach the game too). Modifiers
// held around the tap are left out the same way.
std::vector<driver::GameWindow::Event> PlayHotkey(driver::GameWindow& game, int hotkey, int quietMs = 1000,
                                                  std::span<const int> heldModifiers = {});

// Whether the events are the sequence's, in order, with each interval
// between two events within the tolerance of what the steps make it.
::testing::AssertionResult PlayedAsWritten(const std::vector<driver::GameWindow::Event>& events,
                                           std::span<const ComboStep> steps);
// The same events in the same order, whatever the intervals: for tests that
// load the machine on purpose, where the timing is not what they judge.
::testing::AssertionResult PlayedInOrder(const std::vector<driver::GameWindow::Event>& events,
                                         std::span<const ComboStep> steps);

// A script's key line, its `延时(100)` line and a click, as the game window
// received them: the key held about 50 ms, and from its release to the click
// the 50 ms after a key and the 100 ms delay. Wide bounds: only a missing or
// doubled wait must fail, and a loaded machine only makes waits longer.
void ExpectKeyThenDelayedClick(const driver::GameWindow::Event& keyDown, const driver::GameWindow::Event& keyUp,
                               const driver::GameWindow::Event& click);

}  // namespace herotest
