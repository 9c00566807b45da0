#include "tests/support/hero_test_support.h"

#include <sstream>
#include <string>

#include "combos/combo_player.h"
#include "combos/hero_table.h"
#include "platform/gbk_literal.h"

namespace herotest {

using driver::GameWindow;

bool PickHero(HWND main, int hero) {
  const HeroEntry* entry = HeroAt(hero);
  if (!entry) return false;
  std::string_view first = entry->rows.front().checkBox;
  auto picked = [&] { return driver::ListCurrentIndex(main, "列表框EX2"_gbk) == hero && driver::IsShown(main, first); };
  if (picked()) return true;  // shown already: a player would not click again
  // The list is scrolled by messages from here and clicked by real input;
  // under load the click now and then lands on a neighbouring row, which
  // the program rightly shows. Then the player clicks again.
  Activate(main);
  for (int attempt = 0; attempt < 3; ++attempt) {
    driver::ClickListItem(main, "列表框EX2"_gbk, hero);
    if (driver::WaitUntil(picked, 3000)) return driver::WaitForIdle(main);
  }
  return false;
}

bool ClickOption(HWND main, std::string_view checkBox, bool wantChecked) {
  if (driver::IsChecked(main, checkBox) == wantChecked) return false;
  Activate(main);
  driver::ClickControl(main, checkBox);
  return driver::WaitUntil([&] { return driver::IsChecked(main, checkBox) == wantChecked; }, 5000) &&
         driver::WaitForIdle(main);
}

bool CheckOption(HWND main, std::string_view checkBox) {
  const HeroEntry* hero = HeroOfCheckBox(checkBox);
  const bool onHeroPage = driver::HasSelectedLook(main, "英雄连招"_gbk);
  return hero && (onHeroPage || ShowPage(main, "英雄连招"_gbk)) && PickHero(main, hero->index) &&
         ClickOption(main, checkBox, true);
}

std::vector<GameWindow::Event> PlayHotkey(GameWindow& game, int hotkey, int quietMs,
                                          std::span<const int> heldModifiers) {
  std::vector<GameWindow::Event> played;
  if (!game.TakeFocus()) {
    ADD_FAILURE() << "the game window did not get the focus";
    return played;
  }
  driver::MoveCursor(kGameCursor);
  Sleep(100);
  game.Clear();
  for (int m : heldModifiers) driver::KeyDown(m);
  if (!heldModifiers.empty()) Sleep(40);
  driver::TapKey(hotkey, kTapHoldMs);
  if (!heldModifiers.empty()) Sleep(40);
  for (int m : heldModifiers) driver::KeyUp(m);
  game.WaitForQuiet(quietMs);
  for (const GameWindow::Event& e : game.Events()) {
    const bool key = e.message == WM_KEYDOWN || e.message == WM_KEYUP || e.message == WM_SYSKEYDOWN ||
                     e.message == WM_SYSKEYUP;
    bool ours = key && e.vk == hotkey;
    for (int m : heldModifiers) ours = ours || (key && e.vk == m);
    if (!ours) played.push_back(e);
  }
  return played;
}

namespace {

struct Expected {
  UINT message;
  int vk;
  int at;  // nominal milliseconds from the first event
};

std::vector<Expected> ExpectedEvents(std::span<const ComboStep> steps) {
  std::vector<Expected> events;
  const std::vector<ComboEvent> nominal = NominalEvents(steps);
  for (const ComboEvent& e : nominal) {
    const bool right = e.value == kComboClickRight;
    const UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    const int at = e.atMs - nominal.front().atMs;
    switch (e.kind) {
      case ComboEvent::KeyDown: events.push_back({WM_KEYDOWN, e.value, at}); break;
      case ComboEvent::KeyUp: events.push_back({WM_KEYUP, e.value, at}); break;
      case ComboEvent::ButtonDown: events.push_back({down, 0, at}); break;
      case ComboEvent::ButtonUp: events.push_back({up, 0, at}); break;
    }
  }
  return events;
}

std::string Describe(UINT message, int vk) {
  std::ostringstream out;
  switch (message) {
    case WM_KEYDOWN: out << "down " << static_cast<char>(vk); break;
    case WM_KEYUP: out << "up " << static_cast<char>(vk); break;
    case WM_LBUTTONDOWN: out << "left down"; break;
    case WM_LBUTTONUP: out << "left up"; break;
    case WM_RBUTTONDOWN: out << "right down"; break;
    case WM_RBUTTONUP: out << "right up"; break;
    default: out << "message " << message << " key " << vk;
  }
  return out.str();
}

::testing::AssertionResult Compare(const std::vector<GameWindow::Event>& events, std::span<const ComboStep> steps,
                                   bool timing) {
  const std::vector<Expected> expected = ExpectedEvents(steps);
  std::ostringstream got;
  for (const GameWindow::Event& e : events) got << Describe(e.message, e.vk) << "; ";
  if (events.size() != expected.size()) {
    return ::testing::AssertionFailure() << events.size() << " events instead of " << expected.size() << ": "
                                         << got.str();
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const bool key = expected[i].message == WM_KEYDOWN || expected[i].message == WM_KEYUP;
    if (events[i].message != expected[i].message || (key && events[i].vk != expected[i].vk)) {
      return ::testing::AssertionFailure() << "event " << i << " is " << Describe(events[i].message, events[i].vk)
                                           << " instead of " << Describe(expected[i].message, expected[i].vk)
                                           << ": " << got.str();
    }
    if (i == 0 || !timing) continue;
    const double interval = rt::CounterMs(events[i].time - events[i - 1].time);
    const double nominal = expected[i].at - expected[i - 1].at;
    if (interval < nominal - kEarlyMs || interval > nominal + kLateMs) {
      return ::testing::AssertionFailure() << "event " << i << " (" << Describe(events[i].message, events[i].vk)
                                           << ") came " << interval << " ms after the one before, not " << nominal
                                           << " ms (-" << kEarlyMs << "/+" << kLateMs << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult PlayedAsWritten(const std::vector<GameWindow::Event>& events,
                                           std::span<const ComboStep> steps) {
  return Compare(events, steps, true);
}

::testing::AssertionResult PlayedInOrder(const std::vector<GameWindow::Event>& events,
                                         std::span<const ComboStep> steps) {
  return Compare(events, steps, false);
}

void ExpectKeyThenDelayedClick(const driver::GameWindow::Event& keyDown, const driver::GameWindow::Event& keyUp,
                               const driver::GameWindow::Event& click) {
  const double hold = rt::CounterMs(keyUp.time - keyDown.time);
  const double toClick = rt::CounterMs(click.time - keyUp.time);
  EXPECT_GT(hold, 40);
  EXPECT_LT(hold, 250);
  EXPECT_GT(toClick, 140);
  EXPECT_LT(toClick, 500);
}

}  // namespace herotest
