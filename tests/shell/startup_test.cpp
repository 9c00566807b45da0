// The real Keldra.exe started from outside, as a player starts it: the
// folder box filled from the game's registry value exactly as stored (or
// empty), nothing shown but the home page, its pictures alternating and its
// line scrolling, the tray icon in the desktop's taskbar with its balloons,
// the three web pages opened in order (by the test's stand-in browser), and
// the exit button pressed during a picture wait.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "shell/page_sets.h"
#include "shell/web_pages.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::KeldraProcess;
using driver::ShellHasTrayIcon;

struct BoxSearch {
  DWORD pid;
  bool found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<BoxSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  if (pid == s->pid && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770") s->found = true;
  return TRUE;
}

// Whether any message box of the process shows within `ms`.
bool AnyBoxWithin(DWORD pid, int ms) {
  return driver::WaitUntil(
      [&] {
        BoxSearch s{pid, false};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
        return s.found;
      },
      ms);
}

// Nothing but the home page's three controls is visible among the page
// controls.
void ExpectHomePageOnly(HWND main) {
  auto home = PageControlSet(MainWindowPage::HomePage);
  for (std::string_view name : PageControls()) {
    bool isHome = std::find(home.begin(), home.end(), name) != home.end();
    EXPECT_EQ(driver::IsShown(main, name), isHome) << name;
  }
}

void Close(KeldraProcess& keldra, HWND main) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(keldra.WaitForExit(), 0);
}

// The folder exactly as stored: a trailing backslash stays, nothing is trimmed.
TEST(Startup, TheFolderBoxHoldsTheRegistryValueExactlyAndOnlyTheHomePageShows) {
  const std::string folder = "D:\\游戏\\英雄联盟 \\"_gbk;
  ASSERT_TRUE(driver::SetInstallPath(folder));
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(AnyBoxWithin(keldra.Pid(), 2000));
  ExpectHomePageOnly(main);
  EXPECT_TRUE(ShellHasTrayIcon(main));
  ASSERT_TRUE(driver::ShowPage(main, "界面美化"_gbk));
  EXPECT_EQ(driver::ControlText(main, "编辑框EX1"_gbk), folder);
  Close(keldra, main);
}

TEST(Startup, WithoutTheRegistryValueItStartsTheSameWithAnEmptyFolderBox) {
  ASSERT_TRUE(driver::SetInstallPath(std::nullopt));
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(AnyBoxWithin(keldra.Pid(), 2000));
  ExpectHomePageOnly(main);
  EXPECT_TRUE(ShellHasTrayIcon(main));
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main, "zuo1") > 0; }, 3000));
  ASSERT_TRUE(driver::ShowPage(main, "界面美化"_gbk));
  EXPECT_EQ(driver::ControlText(main, "编辑框EX1"_gbk), "");
  Close(keldra, main);
}

// The champion list is filled by the hero page, the HUD and map lists by the
// skin pages.
TEST(Startup, TheThreeListsAreFilled) {
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver::ShowPage(main, "英雄连招"_gbk));
  EXPECT_EQ(driver::ListCount(main, "列表框EX2"_gbk), 25);  // the champions
  ASSERT_TRUE(driver::ShowPage(main, "界面美化"_gbk));
  EXPECT_EQ(driver::ListCount(main, "列表框EX1"_gbk), 9);  // the HUD skins
  ASSERT_TRUE(driver::ShowPage(main, "地图美化"_gbk));
  EXPECT_EQ(driver::ListCount(main, "列表框EX3"_gbk), 5);  // the maps
  Close(keldra, main);
}

TEST(Startup, TheThreePagesOpenInTheirOrderAtEveryStart) {
  driver::TempFolder folder;
  const std::wstring log = folder.Path() + L"\\browser.log";
  const std::vector<std::string> pages(StartWebPages.begin(), StartWebPages.end());
  driver::KeldraOptions options;
  options.environment = driver::StandInBrowserEnvironment(log);
  KeldraProcess first(options);
  HWND main = first.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::StandInBrowserAddresses(log).size() >= 3; }, 15000));
  EXPECT_EQ(driver::StandInBrowserAddresses(log), pages);
  // Nothing prevents a second copy, and it opens them again.
  KeldraProcess second(options);
  HWND secondMain = second.WaitForMainWindow();
  ASSERT_NE(secondMain, nullptr);
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::StandInBrowserAddresses(log).size() >= 6; }, 15000));
  std::vector<std::string> all = driver::StandInBrowserAddresses(log);
  EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.end()), pages);
  Close(second, secondMain);
  Close(first, main);
}

// Observed from outside: which picture zuo1 shows (HomePicture1 has 26
// frames, HomePicture2 119) and where the line is within its frame, from the
// moment the window shows until the pictures have changed four times and the
// line has come back once. Each change is placed between the readings
// around it: after the start of the last reading that still gave the old
// picture (for the first picture, no picture; before any reading, the
// program's start) and before the end of the first that gave the new. A
// reading waits for the program's window thread, which a start page's
// browser or a loaded machine can hold for a moment; that only widens a
// change's bounds, so what is checked holds however slow the machine: the
// first picture is HomePicture1, they alternate, no change comes less than
// 2.5 s after the last (less 0.1 s) and none more than 0.9 s late while the
// window answers.
TEST(Startup, TheHomePicturesAlternateEvery2500MsAndTheLineScrollsThroughItsFrame) {
  const int64_t started = rt::CounterNow();  // no picture shows before this
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const int64_t shown = rt::CounterNow();
  auto msSince = [](int64_t from) { return rt::CounterMs(rt::CounterNow() - from); };
  HWND frame = driver::FindControl(main, "外形框_首页"_gbk);
  HWND line = driver::FindControl(main, "标签EX5"_gbk);
  auto lineLeft = [&] {
    RECT r{};
    GetWindowRect(line, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return static_cast<int>(r.left);
  };
  struct Change {
    double earliest, latest;  // ms after `started`
    int frames;
  };
  std::vector<Change> pictures;
  std::vector<int> frameIndexes;
  int firstLeft = lineLeft(), lowest = firstLeft, afterJump = 0;
  const double firstRead = msSince(started);
  double jumpMs = 0, jumpGapMs = 0, previousRead = firstRead, lastAnswered = 0;
  for (int previous = firstLeft; msSince(shown) < 60000;) {
    if (pictures.size() >= 5 && afterJump != 0) break;
    const double asked = msSince(started);
    const int frames = driver::PictureFrameCount(main, "zuo1");
    if (frames < 0) {
      // The window's thread was held past the reading's limit: asked again
      // straight away, so that a reading is waiting whenever the thread is
      // free again.
      if (!keldra.Running()) break;
      Sleep(1);
      continue;
    }
    if (frames > 0 && (pictures.empty() || pictures.back().frames != frames))
      pictures.push_back({lastAnswered, msSince(started), frames});
    lastAnswered = asked;
    if (frames == 119 && frameIndexes.size() < 200) frameIndexes.push_back(driver::PictureCurrentFrame(main, "zuo1"));
    int left = lineLeft();
    const double read = msSince(started);
    if (left > previous && afterJump == 0) {
      afterJump = left;
      jumpMs = msSince(shown);
      jumpGapMs = read - previousRead;
    }
    if (afterJump == 0) lowest = std::min(lowest, left);
    previous = left;
    previousRead = read;
    Sleep(10);
  }
  testing::Message seen;
  seen << "window shown at " << rt::CounterMs(shown - started) << " ms; pictures seen (frames between ms):";
  for (const Change& c : pictures)
    seen << " " << c.frames << "@" << static_cast<int>(c.earliest) << "-" << static_cast<int>(c.latest);
  SCOPED_TRACE(seen);
  ASSERT_GE(pictures.size(), 5u);
  for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(pictures[i].frames, i % 2 ? 119 : 26) << i;
  for (size_t i = 1; i < pictures.size(); ++i) {
    EXPECT_GE(pictures[i].latest - pictures[i - 1].earliest, 2400) << i;
    EXPECT_LE(pictures[i].earliest - pictures[i - 1].latest, 3400) << i;
  }
  // HomePicture2 plays: its frames move on.
  std::sort(frameIndexes.begin(), frameIndexes.end());
  EXPECT_GT(std::unique(frameIndexes.begin(), frameIndexes.end()) - frameIndexes.begin(), 10);

  // The line starts at 530, leaves at -765 and comes back at 300, one pixel
  // a tick: the first pass of 1295 ticks takes about 13 s, and never less
  // than about 11 s (Wine delivers the 10 ms timer no sooner than 8.5 ms),
  // however slowly a loaded machine delivers them. So a reading is at most
  // that many ticks past a point the line went through since the reading
  // before: readings about 10 ms apart see the start and both ends of the
  // pass closely, and slower ones are allowed what their gap allows.
  auto ticksWithin = [](double ms) { return std::max(ms, 0.0) / 8.5 + 3; };
  EXPECT_LE(firstLeft, 530);
  EXPECT_LT(530 - firstLeft, std::max(130.0, ticksWithin(firstRead))) << firstRead << " ms after the start";
  ASSERT_NE(afterJump, 0) << "the line never came back";
  EXPECT_GE(lowest, -765);
  EXPECT_LE(lowest + 764, std::max(19.0, ticksWithin(jumpGapMs))) << jumpGapMs << " ms between the readings";
  EXPECT_LE(afterJump, 300);
  EXPECT_LE(300 - afterJump, std::max(20.0, ticksWithin(jumpGapMs))) << jumpGapMs << " ms between the readings";
  EXPECT_GT(jumpMs, 1295 * 8.5 - 500);  // a few ticks may come before the window is found
  Close(keldra, main);
}

// The right end of the desktop's taskbar, where the notification area draws
// its icons.
RECT TrayArea() {
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT r{};
  if (taskbar) GetWindowRect(taskbar, &r);
  r.left = std::max(r.left, r.right - 120);
  return r;
}

void DeleteIconAsARestartedShellWould(HWND main) {
  NOTIFYICONDATAW gone{};
  gone.cbSize = sizeof gone;
  gone.hWnd = main;
  gone.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
}

void BroadcastTaskbarCreated() {
  DWORD_PTR unused = 0;
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, 3000,
                      &unused);
}

// The icon is seen by what it draws: the tray area loses the icon's colours
// when the shell forgets it, and regains them when the program adds it again
// on the shell's "TaskbarCreated". A screenshot is left in artifacts/.
TEST(Startup, TheIconShowsInTheTaskbarWithABalloonAndComesBackOnANewTaskbar) {
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ShellHasTrayIcon(main));
  // A balloon of ours shows (the shell shows one at a time).
  std::vector<std::string> balloons;
  EXPECT_TRUE(driver::WaitUntil(
      [&] {
        balloons = driver::ShownBalloonTexts();
        return std::any_of(balloons.begin(), balloons.end(), [](const std::string& t) {
          return t.find("Keldra1.8版本功能加载完成！"_gbk) != std::string::npos ||
                 t.find("请大家赞助一下作者,谢谢各位,感谢！"_gbk) != std::string::npos;
        });
      },
      5000));
  Sleep(500);
  driver::SaveScreenshot(driver::ArtifactPath(L"startup-tray.png"));
  const RECT area = TrayArea();
  ASSERT_GT(area.right - area.left, 0) << "no taskbar on the test desktop";
  const int withIcon = driver::DistinctColours(area);

  DeleteIconAsARestartedShellWould(main);
  ASSERT_FALSE(ShellHasTrayIcon(main));
  int without = withIcon;
  EXPECT_TRUE(driver::WaitUntil([&] { return (without = driver::DistinctColours(area)) + 3 < withIcon; }, 5000))
      << withIcon << " colours with the icon, " << without << " without";

  BroadcastTaskbarCreated();
  EXPECT_TRUE(driver::WaitUntil([&] { return ShellHasTrayIcon(main); }, 3000));
  int again = without;
  EXPECT_TRUE(driver::WaitUntil([&] { return (again = driver::DistinctColours(area)) > without + 3; }, 5000))
      << without << " colours without the icon, " << again << " once it is back";

  // The icon goes with the window.
  Close(keldra, main);
  EXPECT_FALSE(ShellHasTrayIcon(main));
}

// 退出辅助 during the 2.5 s wait of a picture tick: the program ends at once,
// inside the wait, and tears down once; its icon goes with it.
TEST(Startup, TheExitButtonDuringAPictureWaitEndsAtOnceWithOneTearDown) {
  KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  // HomePicture1 appears when a tick begins its wait.
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main, "zuo1") == 26; }, 5000, 5));
  const int64_t waitBegan = rt::CounterNow();
  driver::ClickControl(main, "退出辅助"_gbk);
  EXPECT_EQ(keldra.WaitForExit(), 0);
  // Ended before the wait would have: the click was handled inside it.
  EXPECT_LT(rt::CounterMs(rt::CounterNow() - waitBegan), 2500);
  std::vector<std::string> lines = keldra.TraceLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DestroyGlobals"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "destroy TrayIconRecord"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ProgramEntry returns"), 0);
  EXPECT_FALSE(ShellHasTrayIcon(main));
}

// The layout is in fixed pixels and the font of a fixed size: on a display
// scaled above 100 % the system must scale the window, so the program claims
// no DPI awareness, neither in the manifest it carries nor at run time (the
// image names none of the calls that would claim it).
TEST(Startup, TheProgramLeavesDisplayScalingToTheSystem) {
  const std::wstring path = driver::ProgramFolder() + L"Keldra.exe";
  HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(image, nullptr);
  std::string manifest;
  if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {  // RT_MANIFEST
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    if (bytes) manifest.assign(bytes, SizeofResource(image, found));
  }
  FreeLibrary(image);
  ASSERT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos) << "not the program's manifest";
  std::string lower = manifest;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(lower.find("dpiaware"), std::string::npos) << manifest;  // dpiAware and dpiAwareness

  const std::vector<uint8_t> file = driver::ReadFileBytes(path);
  ASSERT_FALSE(file.empty());
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  for (const char* call : {"SetProcessDPIAware", "SetProcessDpiAwareness", "SetThreadDpiAwarenessContext"}) {
    EXPECT_EQ(bytes.find(call), std::string_view::npos) << call;  // SetProcessDpiAwarenessContext too
  }
}

}  // namespace
