// The two ways a player ends Keldra, each after using it a little (a page
// shown, a combo armed, so the hotkey poll runs): the exit button 退出辅助
// and the window's close button. Either way the process ends with code 0,
// its program-wide state is torn down exactly once (every "construct" line
// of its trace, KELDRA_TRACE, has one "destroy" line after it, and no
// destroy line comes twice), and its tray icon and windows are gone. The
// close button also ends Keldra at once in the middle of the home page's
// picture wait. And the end that nobody chose: a handler that fails shows
// the run time's error box, and the program ends with its tear-down.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gbk.h"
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

// The home page's picture wait: 2.5 s in which zuo1 shows HomePicture1 (26
// frames) while the UI thread waits, dispatching messages; outside it, zuo1
// shows HomePicture2 (119 frames).
constexpr int kWaitPictureFrames = 26;
constexpr int kOtherPictureFrames = 119;
constexpr double kPictureWaitMs = 2500;

// The system time, in 100-ns steps, as process times are given.
int64_t SystemTime() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

// When an ended process ended, on the same clock; 0 when it cannot be told.
int64_t ExitTime(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return static_cast<int64_t>((static_cast<uint64_t>(exited.dwHighDateTime) << 32) | exited.dwLowDateTime);
}

// Waits for the next picture wait to begin; the system time when it was
// seen to begin, or 0 when it did not within 15 s.
int64_t NextPictureWaitBegins(HWND main) {
  const bool outside = driver::WaitUntil(
      [&] { return driver::PictureFrameCount(main, "zuo1") == kOtherPictureFrames; }, 15000, 10);
  const bool began =
      outside && driver::WaitUntil([&] { return driver::PictureFrameCount(main, "zuo1") == kWaitPictureFrames; },
                                   15000, 10);
  return began ? SystemTime() : 0;
}

TEST(ExitFlow, ClosingDuringThePictureWaitEndsKeldraAtOnce) {
  driver::KeldraProcess keldra;
  HWND main = StartAndUse(keldra);  // 小法 armed on the key 2
  ASSERT_NE(main, nullptr);
  driver::GameWindow game(herotest::kGameArea);

  // A click that Wine's desktop drops on a loaded machine is made again, in
  // the next wait.
  int64_t waitBegan = 0;
  for (int attempt = 0; attempt < 3 && IsWindow(main); ++attempt) {
    ASSERT_TRUE(driver::Activate(main));
    waitBegan = NextPictureWaitBegins(main);
    ASSERT_NE(waitBegan, 0) << "no picture wait seen";
    driver::ClickCloseButton(main);
    driver::WaitUntil([&] { return !IsWindow(main); }, 1500);
  }
  ASSERT_FALSE(IsWindow(main)) << "the close button was not taken";
  // The armed combo's key, pressed once the window has gone: had the wait
  // gone on, its poll would still play the combo into the game.
  const auto played = herotest::PlayHotkey(game, '2', 1000);
  EXPECT_TRUE(played.empty()) << played.size() << " events played after the window had gone";

  ASSERT_EQ(keldra.WaitForExit(), 0);
  const int64_t ended = ExitTime(keldra.Process());
  ASSERT_NE(ended, 0);
  const double afterWaitBegan = static_cast<double>(ended - waitBegan) / 10000.0;
  std::printf("process ended %.0f ms after the picture wait was seen to begin (the wait lasts %.0f ms)\n",
              afterWaitBegan, kPictureWaitMs);
  // Without the early end the process outlives the wait; with it, it ends
  // in a fraction of it, even on a loaded machine.
  EXPECT_LT(afterWaitBegan, kPictureWaitMs - 1000);
  const std::vector<std::string> lines = keldra.TraceLines();
  ExpectOneTearDown(lines);
  EXPECT_EQ(Count(lines, "ProgramEntry returns"), 1);
  EXPECT_FALSE(driver::ShellHasTrayIcon(main));
}

TEST(ExitFlow, AFailingHandlerShowsTheErrorBoxAndEndsWithOneTearDown) {
  driver::KeldraOptions options;
  options.exe = driver::ProgramFolder() + L"\\KeldraFailingHandler.exe";
  options.environment = {{L"KELDRA_TEST_FAILING_BUTTON", GbkToWide("版权介绍"_gbk)}};
  driver::KeldraProcess keldra(options);
  HWND main = StartAndUse(keldra);
  ASSERT_NE(main, nullptr);

  HWND box = nullptr;
  for (int attempt = 0; attempt < 3 && !box; ++attempt) {
    ASSERT_TRUE(driver::Activate(main));
    driver::ClickControl(main, "版权介绍"_gbk);
    box = driver::WaitForMessageBox("信息："_gbk, keldra.Pid(), 3000);
  }
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_EQ(driver::MessageBoxText(box), "程序运行出错，即将退出！"_gbk);
  // Nothing ends before the player has read the box.
  EXPECT_TRUE(keldra.Running());
  EXPECT_TRUE(driver::AnswerMessageBox(box));

  EXPECT_EQ(keldra.WaitForExit(), 1);
  const std::vector<std::string> lines = keldra.TraceLines();
  ExpectOneTearDown(lines);
  EXPECT_EQ(Count(lines, "ProgramEntry returns"), 0);  // ended from the box, inside the loop
  EXPECT_FALSE(driver::ShellHasTrayIcon(main));
  EXPECT_EQ(VisibleWindowsOf(keldra.Pid()), 0);
}

}  // namespace
