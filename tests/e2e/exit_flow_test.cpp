// The two ways a player ends Keldra, each after using it a little (a page
// shown, a combo armed, so the hotkey poll runs): the exit button 退出辅助
// and the window's close button. Either way the process ends with code 0,
// its program-wide state is torn down exactly once (every "construct" line
// of its trace, KELDRA_TRACE, has one "destroy" line after it, and no
// destroy line comes twice), and its tray icon and windows are gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gbk_literal.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

long Count(const std::vector<std::string>& lines, std::string_view line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The rules of a tear-down that ran once, after the whole start-up.
void ExpectOneTearDown(const std::vector<std::string>& lines) {
  ASSERT_FALSE(lines.empty()) << "no trace";
  EXPECT_EQ(Count(lines, "RunMessageLoop"), 1);
  EXPECT_EQ(Count(lines, "DestroyGlobals"), 1);
  const auto tearDown = std::find(lines.begin(), lines.end(), "DestroyGlobals");
  const auto loop = std::find(lines.begin(), lines.end(), "RunMessageLoop");
  EXPECT_LT(loop, tearDown) << "torn down before the start-up ended";
  std::map<std::string, int> destroyed;
  for (auto line = tearDown; line != lines.end(); ++line) {
    if (line->rfind("destroy ", 0) == 0) ++destroyed[line->substr(8)];
  }
  for (const auto& [name, times] : destroyed) EXPECT_EQ(times, 1) << name << " destroyed " << times << " times";
  int constructed = 0;
  for (const std::string& line : lines) {
    if (line.rfind("construct ", 0) != 0) continue;
    ++constructed;
    EXPECT_EQ(destroyed[line.substr(10)], 1) << line << " never destroyed";
  }
  EXPECT_GT(constructed, 0);
}

struct WindowSearch {
  DWORD pid;
  int found = 0;
};
BOOL CALLBACK CountWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<WindowSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  s->found += pid == s->pid && IsWindowVisible(hwnd);
  return TRUE;
}
int VisibleWindowsOf(DWORD pid) {
  WindowSearch s{pid};
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// Keldra in use: the hero page shown and 小法 armed.
HWND StartAndUse(driver::KeldraProcess& keldra) {
  HWND main = keldra.WaitForMainWindow();
  if (!main) return nullptr;
  EXPECT_TRUE(herotest::CheckOption(main, "小法"_gbk));
  EXPECT_TRUE(driver::ShellHasTrayIcon(main));
  return main;
}

TEST(ExitFlow, TheExitButtonEndsKeldraAtOnceWithOneTearDown) {
  driver::KeldraProcess keldra;
  HWND main = StartAndUse(keldra);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(driver::ClickUntilEnded(keldra, main, [&] { driver::ClickControl(main, "退出辅助"_gbk); }), 0);
  const std::vector<std::string> lines = keldra.TraceLines();
  ExpectOneTearDown(lines);
  // Ended from the click: the message loop never returned.
  EXPECT_EQ(Count(lines, "ProgramEntry returns"), 0);
  EXPECT_FALSE(driver::ShellHasTrayIcon(main));
  EXPECT_EQ(VisibleWindowsOf(keldra.Pid()), 0);
}

TEST(ExitFlow, TheCloseButtonEndsTheLoopThenTearsDownOnce) {
  driver::KeldraProcess keldra;
  HWND main = StartAndUse(keldra);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(herotest::ShowPage(main, "版权介绍"_gbk));
  EXPECT_EQ(driver::CloseWithCloseButton(keldra, main), 0);
  const std::vector<std::string> lines = keldra.TraceLines();
  ExpectOneTearDown(lines);
  // The loop returned, then the end routines tore the state down.
  ASSERT_EQ(Count(lines, "ProgramEntry returns"), 1);
  EXPECT_LT(std::find(lines.begin(), lines.end(), "ProgramEntry returns"),
            std::find(lines.begin(), lines.end(), "DestroyGlobals"));
  EXPECT_FALSE(driver::ShellHasTrayIcon(main));
  EXPECT_EQ(VisibleWindowsOf(keldra.Pid()), 0);
}

}  // namespace
