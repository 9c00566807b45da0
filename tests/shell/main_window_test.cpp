// The main window's start-up run in this process on the real main window
// (the kit, the program's layout and pictures, the registry's 32-bit view,
// the test desktop's shell), where the tray record and the controls can be
// read directly; the browser is the test's stand-in. The program from
// outside is tests/shell/startup_test.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "data/blobs.h"
#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "shell/globals.h"
#include "shell/home_page.h"
#include "shell/main_window.h"
#include "shell/main_window_layout.h"
#include "shell/tray_icon.h"
#include "shell/web_pages.h"
#include "skins/game_folder.h"
#include "tests/kit/kit_test_support.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::ShellHasTrayIcon;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConstructGlobals();
    InitTrayModule();
    ASSERT_TRUE(driver::RegisterStandInBrowser());
    log_ = folder_.Path() + L"\\browser.log";
    for (const auto& [name, value] : driver::StandInBrowserEnvironment(log_))
      SetEnvironmentVariableW(name.c_str(), value.c_str());
  }
  void TearDown() override {
    if (window_) kittest::Destroy(window_);
    DestroyGlobals();
  }
  void Load() {
    window_ = rt::LoadStartWindow(MainWindowLayout(EmbeddedBlob), [this](kit::Window& w) {
      kitProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w.Handle(), GWLP_WNDPROC));
      OnMainWindowCreated(w);
    });
    ASSERT_NE(window_, nullptr);
    hwnd_ = window_->Handle();
  }
  template <typename T>
  T& Get(std::string_view name) {
    return window_->Get<T>(name);
  }

  driver::TempFolder folder_;
  std::wstring log_;
  kit::Window* window_ = nullptr;
  HWND hwnd_ = nullptr;
  WNDPROC kitProc_ = nullptr;
};

TEST_F(MainWindowTest, StartUpLeavesTheIconWithTheSecondBalloonAndStartsBothTimers) {
  const std::string folder = "D:\\游戏\\英雄联盟\\"_gbk;  // a trailing backslash stays
  ASSERT_TRUE(driver::SetInstallPath(folder));
  Load();
  // Read before any message is handled: what the start-up itself did.
  EXPECT_EQ(Get<kit::Timer>("时钟1"_gbk).Period(), 1);
  EXPECT_EQ(Get<kit::Timer>("时钟2"_gbk).Period(), 10);
  EXPECT_EQ(GameFolderPath(), folder);
  EXPECT_EQ(Get<kit::Editbox>("编辑框EX1"_gbk).Text(), folder);

  const TrayIconRecord& r = *TrayRecord();
  EXPECT_EQ(r.cbSize, sizeof(void*) == 8 ? 504u : 488u);
  EXPECT_EQ(r.hWnd, hwnd_);
  EXPECT_EQ(r.uID, 1u);
  EXPECT_EQ(r.uFlags, 16u);
  EXPECT_EQ(r.uCallbackMessage, 123456u);
  EXPECT_EQ(r.hIcon, reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0)));
  EXPECT_STREQ(r.szTip, "Keldra");
  EXPECT_STREQ(r.szInfoTitle, "提示信息："_gbk);
  EXPECT_STREQ(r.szInfo, "Keldra1.8版本功能加载完成！"_gbk);
  EXPECT_EQ(r.dwInfoFlags, 1u);
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
  EXPECT_EQ(TrayPreviousWindowProc(), kitProc_);

  // The first picture tick comes at once; this pump returns only when its
  // 2.5 s wait is over, with HomePicture2 shown and the next tick 2.5 s away.
  const ULONGLONG before = GetTickCount64();
  ASSERT_TRUE(kittest::PumpUntil([&] { return Get<kit::Timer>("时钟1"_gbk).Period() != 1; }, 8000));
  EXPECT_GE(GetTickCount64() - before, 2500u - 20u);  // the tick counter's own grain
  EXPECT_EQ(Get<kit::Timer>("时钟1"_gbk).Period(), 2500);
  EXPECT_EQ(Get<kit::Picture>("zuo1").FrameCount(), 119);  // HomePicture2

  // The three pages, in their order, opened from the message loop.
  ASSERT_TRUE(kittest::PumpUntil([&] { return driver::StandInBrowserAddresses(log_).size() >= 3; }, 15000));
  EXPECT_EQ(driver::StandInBrowserAddresses(log_),
            (std::vector<std::string>(StartWebPages.begin(), StartWebPages.end())));

  // The player's edits of the folder box are the box's alone.
  Get<kit::Editbox>("编辑框EX1"_gbk).SetText("C:\\别处"_gbk);
  EXPECT_EQ(GameFolderPath(), folder);

  // Going, the window takes its icon along and gets its own procedure back.
  HWND hwnd = hwnd_;
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kittest::PumpUntil([&] { return !window_->Alive(); }));
  window_ = nullptr;
  EXPECT_EQ(TrayPreviousWindowProc(), nullptr);
  EXPECT_FALSE(ShellHasTrayIcon(hwnd));
}

TEST_F(MainWindowTest, WithoutTheRegistryValueTheFolderIsEmptyAndTheRestStartsAlike) {
  ASSERT_TRUE(driver::SetInstallPath(std::nullopt));
  Load();
  EXPECT_EQ(GameFolderPath(), "");
  EXPECT_EQ(Get<kit::Editbox>("编辑框EX1"_gbk).Text(), "");
  EXPECT_STREQ(TrayRecord()->szInfoTitle, "提示信息："_gbk);
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
  EXPECT_EQ(Get<kit::Timer>("时钟2"_gbk).Period(), 10);
}

// Counted on the real label: 1295 ticks from its layout place to -765, where
// it comes back at 300; then 1065 ticks a pass.
TEST_F(MainWindowTest, TheLineLeavesTheFrameAfter1295TicksThen1065APass) {
  ASSERT_TRUE(driver::SetInstallPath(std::nullopt));
  Load();
  auto& line = Get<kit::Label>("标签EX5"_gbk);
  // The timer's own ticks are not handled while this runs: no message is.
  ASSERT_EQ(line.Left(), 530);
  HWND frame = driver::FindControl(hwnd_, "外形框_首页"_gbk);
  auto shownLeft = [&] {
    RECT r{};
    GetWindowRect(line.Handle(), &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r.left;
  };
  for (int tick = 1; tick < 1295; ++tick) OnMarqueeTimerTick(HomePage::In(*window_));
  EXPECT_EQ(line.Left(), -764);
  EXPECT_EQ(shownLeft(), -764);  // where the player sees it, within the frame
  OnMarqueeTimerTick(HomePage::In(*window_));
  EXPECT_EQ(line.Left(), 300);
  EXPECT_EQ(shownLeft(), 300);
  for (int tick = 1; tick < 1065; ++tick) OnMarqueeTimerTick(HomePage::In(*window_));
  EXPECT_EQ(line.Left(), -764);
  OnMarqueeTimerTick(HomePage::In(*window_));
  EXPECT_EQ(line.Left(), 300);
}

// Every page finds its controls once, when the main window is created: a
// control its page names but the layout lacks, or holds as another kind,
// ends the program there with the kit's fatal box naming it, not on the
// first click that needs it. One case per page home.
using MainWindowDeathTest = MainWindowTest;

struct MissingCase {
  const char* page;
  const char* control;  // GBK
  bool otherKind;       // kept, as a label, instead of removed
};

const MissingCase kMissingCases[] = {
    {"home", "时钟2"_gbk, false},
    {"game-folder row", "编辑框EX1"_gbk, false},
    {"HUD", "ZIP压缩1"_gbk, false},
    {"map", "恢复"_gbk, true},
    {"hero list", "列表框EX2"_gbk, true},
    {"hero option", "蛇女秒杀"_gbk, false},
    {"script", "通用对话框_脚本"_gbk, false},
    {"about, through page switching", "标签EX40"_gbk, false},
    {"page buttons", "版权介绍"_gbk, false},
};

// A visible dialog box of this process, into *found.
BOOL CALLBACK FindOwnBox(HWND hwnd, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(hwnd, className, 16);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId() || std::wstring(className) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// In the dying process: a thread waits for the fatal box, notes on stderr
// whether it names the control, and presses OK; without a box within 20 s
// it ends the process with code 98.
void AnswerFatalBox(const std::string& control) {
  std::thread([control] {
    const std::wstring expected = L"kit: no control " + GbkToWide(control) + L" of that kind";
    for (int waited = 0; waited < 20000; waited += 50) {
      HWND box = nullptr;
      EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&box));
      if (box) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        std::fprintf(stderr, expected == text ? "named;" : "other box;");
        std::fflush(stderr);
        SendMessageTimeoutW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
        return;
      }
      Sleep(50);
    }
    std::fprintf(stderr, "no box;");
    std::fflush(stderr);
    ExitProcess(98);
  }).detach();
}

TEST_F(MainWindowDeathTest, AControlAPageNamesButTheLayoutLacksEndsTheStartUpNamingIt) {
  ASSERT_TRUE(driver::SetInstallPath(std::nullopt));
  for (const MissingCase& c : kMissingCases) {
    SCOPED_TRACE(c.page);
    kit::WindowSpec layout = MainWindowLayout();
    auto row = std::find_if(layout.controls.begin(), layout.controls.end(),
                            [&](const kit::ControlSpec& each) { return each.name == c.control; });
    ASSERT_NE(row, layout.controls.end());
    if (c.otherKind) {
      row->kind = kit::Kind::Label;
    } else {
      layout.controls.erase(row);
    }
    EXPECT_EXIT(
        {
          AnswerFatalBox(c.control);
          rt::LoadStartWindow(layout, OnMainWindowCreated);
          std::fprintf(stderr, "started;");
          std::exit(99);
        },
        [](int code) { return code != 99; }, "^named;$");
  }
}

}  // namespace
