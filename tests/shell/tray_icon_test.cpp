// The tray module on a real kit window and the real shell of the test
// desktop: the icon is added once, its tip and balloons cut to the record's
// widths, added again when the shell announces a new taskbar, removed with
// the window, whose own procedure is put back and still gets WM_DESTROY.
// Whether the shell holds the icon is asked of the shell itself.
#include "shell/tray_icon.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "tests/shell/ico_maker.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk.h"
#include "platform/gbk_literal.h"

namespace {

using driver::ShellHasTrayIcon;
using kittest::PumpFor;
using kittest::PumpUntil;

// A procedure put under the tray's, as the kit's own would be: it records
// what reaches it and which procedure the window had when it went.
struct Below {
  static inline WNDPROC kit = nullptr;
  static inline std::vector<UINT> seen;
  static inline WNDPROC procAtNcDestroy = nullptr;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    seen.push_back(msg);
    if (msg == WM_NCDESTROY) procAtNcDestroy = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    return CallWindowProcW(kit, hwnd, msg, wp, lp);
  }
  static bool Saw(UINT msg) { return std::find(seen.begin(), seen.end(), msg) != seen.end(); }
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TaskbarCreatedMessage() == 0) InitTrayModule();
    ConstructTrayRecord();
    window_ = kittest::ShowWindowFromSpec(kittest::MakeSpec({}, "托盘测试"_gbk));
    ASSERT_NE(window_, nullptr);
    hwnd_ = window_->Handle();
  }
  void TearDown() override {
    kittest::Destroy(window_);
    DestroyTrayRecord();
  }
  // Puts Below under the tray module: call before AddTrayIcon.
  void PutBelow() {
    Below::seen.clear();
    Below::procAtNcDestroy = nullptr;
    Below::kit = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Below::Proc)));
  }
  WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)); }
  const TrayIconRecord& R() const { return *TrayRecord(); }

  kit::Window* window_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(TrayIconTest, TheRecordStartsZeroAndTheMessageIsRegisteredFirst) {
  EXPECT_EQ(TaskbarCreatedMessage(), RegisterWindowMessageA("TaskbarCreated"));
  EXPECT_GE(TaskbarCreatedMessage(), 0xC000u);
  ASSERT_NE(TrayRecord(), nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(TrayRecord());
  for (size_t i = 0; i < sizeof(TrayIconRecord); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(sizeof R().szTip, 128u);
  EXPECT_EQ(sizeof R().szInfo, 256u);
  EXPECT_EQ(sizeof R().szInfoTitle, 64u);
  EXPECT_EQ(TrayPreviousWindowProc(), nullptr);
}

TEST_F(TrayIconTest, AddsOneIconWithTheWindowsSmallIconAndItsTip) {
  const WNDPROC own = Proc();
  EXPECT_FALSE(ShellHasTrayIcon(hwnd_));
  AddTrayIcon(hwnd_, {}, "Keldra");
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
  EXPECT_EQ(R().cbSize, sizeof(void*) == 8 ? 504u : 488u);
  EXPECT_EQ(R().hWnd, hwnd_);
  EXPECT_EQ(R().uID, 1u);
  EXPECT_EQ(R().uFlags, 7u);
  EXPECT_EQ(R().uCallbackMessage, 123456u);
  EXPECT_EQ(R().hIcon, reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0)));
  EXPECT_NE(R().hIcon, nullptr);
  EXPECT_STREQ(R().szTip, "Keldra");
  EXPECT_EQ(R().uTimeout, 0u);
  EXPECT_EQ(TrayWindowHandle(), hwnd_);
  EXPECT_EQ(Proc(), &TrayWindowProcEntry);
  EXPECT_EQ(TrayPreviousWindowProc(), own);
  // The kit behind it still answers as before.
  wchar_t title[32] = {};
  GetWindowTextW(hwnd_, title, 32);
  EXPECT_STREQ(title, L"托盘测试");

  // Added again while installed: no second subclassing, only the tip changes
  // (and nothing without a tip).
  AddTrayIcon(hwnd_, {}, "新的提示"_gbk);
  EXPECT_EQ(TrayPreviousWindowProc(), own);
  EXPECT_EQ(Proc(), &TrayWindowProcEntry);
  EXPECT_STREQ(R().szTip, "新的提示"_gbk);
  AddTrayIcon(hwnd_);
  EXPECT_STREQ(R().szTip, "新的提示"_gbk);
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
}

TEST_F(TrayIconTest, TipAndBalloonsAreCutToTheirWidthsAndTheLastBalloonStays) {
  AddTrayIcon(hwnd_, {}, "Keldra");
  EXPECT_TRUE(SetTrayTip(std::string(200, 't')));
  EXPECT_EQ(std::string(R().szTip), std::string(127, 't'));
  EXPECT_EQ(R().uFlags, 7u);

  std::string longChinese;
  for (int i = 0; i < 70; ++i) longChinese += "中"_gbk;  // 140 bytes
  EXPECT_TRUE(SetTrayTip(longChinese));
  EXPECT_EQ(std::string(R().szTip), longChinese.substr(0, 126));  // not half of the 64th

  EXPECT_TRUE(ShowTrayBalloon("温馨提醒："_gbk, "请大家赞助一下作者,谢谢各位,感谢！"_gbk, 1));
  EXPECT_TRUE(ShowTrayBalloon(std::string(100, 'T'), std::string(300, 'x'), 1));
  EXPECT_EQ(R().uFlags, 16u);
  EXPECT_EQ(std::string(R().szInfoTitle), std::string(63, 'T'));
  EXPECT_EQ(std::string(R().szInfo), std::string(255, 'x'));
  EXPECT_EQ(R().dwInfoFlags, 1u);
  EXPECT_EQ(R().uTimeout, 0u);
  EXPECT_EQ(std::string(R().szTip), longChinese.substr(0, 126));  // a balloon leaves the tip
}

TEST_F(TrayIconTest, ANewTaskbarGetsTheIconBackWithoutABalloon) {
  AddTrayIcon(hwnd_, {}, "Keldra");
  ShowTrayBalloon("提示信息："_gbk, "Keldra1.8版本功能加载完成！"_gbk, 1);
  // The shell forgets the icon, as a restarted shell has ...
  TrayIconRecord gone = R();
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &gone));
  ASSERT_FALSE(ShellHasTrayIcon(hwnd_));
  // ... and announces its new taskbar to every top-level window.
  DWORD_PTR unused = 0;
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, 3000,
                      &unused);
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
  EXPECT_EQ(R().uFlags, 7u);  // icon, tip and callback; no balloon
  EXPECT_EQ(R().hIcon, reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, ICON_SMALL, 0)));
  EXPECT_STREQ(R().szTip, "Keldra");
  EXPECT_STREQ(R().szInfoTitle, "提示信息："_gbk);  // kept for the record, not shown
  // The window lets the message through when the program runs elevated,
  // as players are told to run it (the system's filter would keep it out).
  EXPECT_TRUE(AllowTaskbarCreated(hwnd_));
  EXPECT_FALSE(AllowTaskbarCreated(nullptr));
}

// What the shell holds is what the record holds, in Chinese, whatever the
// system's code page (this program also runs on a Windows of code page
// 1252): the tip, and each balloon's text as it shows. Read out of the
// shell's own tooltips.
TEST_F(TrayIconTest, TheShellGetsTheTipAndEachBalloonInChinese) {
  auto shellHolds = [](const std::string& text, bool shown) {
    return driver::WaitUntil(
        [&] {
          for (const driver::ShellTooltip& tip : driver::ShellTooltips()) {
            if (shown && !tip.shown) continue;
            if (std::find(tip.tools.begin(), tip.tools.end(), text) != tip.tools.end()) return true;
          }
          return false;
        },
        8000, 100);
  };
  // A tip of this run's own: the shell keeps the tooltips of icons gone.
  const std::string tip = "托盘提示 "_gbk + std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetTickCount64());
  AddTrayIcon(hwnd_, {}, tip);
  EXPECT_TRUE(shellHolds(tip, false)) << "the shell has no tip " << tip;
  const std::pair<const char*, const char*> balloons[] = {
      {"温馨提醒："_gbk, "请大家赞助一下作者,谢谢各位,感谢！"_gbk},
      {"提示信息："_gbk, "Keldra1.8版本功能加载完成！"_gbk},
  };
  for (const auto& [title, text] : balloons) {
    ASSERT_TRUE(ShowTrayBalloon(title, text, 1));
    EXPECT_TRUE(shellHolds(text, true)) << "no balloon shows " << text;
  }
}

TEST_F(TrayIconTest, DestroyingTheWindowRemovesTheIconAndPutsItsProcedureBack) {
  PutBelow();
  AddTrayIcon(hwnd_, {}, "Keldra");
  ASSERT_TRUE(ShellHasTrayIcon(hwnd_));
  HWND hwnd = hwnd_;
  kittest::Destroy(window_);
  EXPECT_FALSE(window_->Alive());  // the kit saw its window go
  EXPECT_TRUE(Below::Saw(WM_DESTROY));
  EXPECT_EQ(Below::procAtNcDestroy, &Below::Proc);
  EXPECT_EQ(TrayPreviousWindowProc(), nullptr);
  EXPECT_FALSE(ShellHasTrayIcon(hwnd));
}

void RecordMouse(int32_t message);
std::vector<int32_t> routineCalls;
void RecordMouse(int32_t message) { routineCalls.push_back(message); }

TEST_F(TrayIconTest, MouseMessagesGoToTheUserRoutineOrOnToTheWindow) {
  PutBelow();
  AddTrayIcon(hwnd_, {}, "Keldra");
  // No routine, as in the program: passed on, and the window ignores it.
  EXPECT_EQ(SendMessageW(hwnd_, TrayCallbackMessage, 1, WM_LBUTTONDBLCLK), 0);
  EXPECT_TRUE(Below::Saw(TrayCallbackMessage));
  EXPECT_EQ(TrayUserRoutine(), nullptr);

  kittest::Destroy(window_);
  window_ = kittest::ShowWindowFromSpec(kittest::MakeSpec({}, "托盘测试"_gbk));
  hwnd_ = window_->Handle();
  PutBelow();
  AddTrayIcon(hwnd_, {}, "Keldra", RecordMouse);
  EXPECT_EQ(TrayUserRoutine(), &RecordMouse);
  EXPECT_EQ(SendMessageW(hwnd_, TrayCallbackMessage, 1, WM_RBUTTONUP), 0);
  EXPECT_EQ(routineCalls, std::vector<int32_t>{WM_RBUTTONUP});
  EXPECT_FALSE(Below::Saw(TrayCallbackMessage));  // taken, not passed on
}

// Ending the program from a click tears the record down while the window
// still exists: the icon goes with it and the window can still be destroyed.
TEST_F(TrayIconTest, TheTearDownRemovesAnIconStillInstalled) {
  const WNDPROC own = Proc();
  AddTrayIcon(hwnd_, {}, "Keldra");
  DestroyTrayRecord();
  EXPECT_EQ(TrayRecord(), nullptr);
  EXPECT_FALSE(ShellHasTrayIcon(hwnd_));
  EXPECT_EQ(Proc(), own);
  EXPECT_FALSE(SetTrayTip("x"));
  EXPECT_FALSE(ShowTrayBalloon("t", "x", 1));
  kittest::Destroy(window_);
  EXPECT_FALSE(window_->Alive());
}

// --- icons from ICO bytes ----------------------------------------------------

using icotest::Put32;

std::vector<uint8_t> RedIco(int side) { return icotest::IcoFile({icotest::DibImage(side, 32, 0xFFFF0000)}, side); }

std::vector<uint8_t> PngIco(int side) {
  // EncodeStill makes a PNG of the given size with GDI+.
  return icotest::IcoFile({kittest::EncodeStill(L"image/png", RGB(0, 0, 255), side, side)}, side);
}

// Bytes that end exactly where readable memory ends: any read past them
// faults at once, so "never reads outside" is checked, not assumed.
class GuardedBytes {
 public:
  GuardedBytes() {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    page_ = si.dwPageSize;
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, kPages * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(base_ + (kPages - 1) * page_, page_, PAGE_NOACCESS, &old);
  }
  ~GuardedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }
  std::span<const uint8_t> Place(const std::vector<uint8_t>& bytes) {
    uint8_t* end = base_ + (kPages - 1) * page_;
    std::memcpy(end - bytes.size(), bytes.data(), bytes.size());
    return {end - bytes.size(), bytes.size()};
  }

 private:
  static constexpr size_t kPages = 8;
  size_t page_ = 0;
  uint8_t* base_ = nullptr;
};

TEST(IconFromIcoBytes, MakesIconsFromBitmapAndPngEntries) {
  GuardedBytes guarded;
  for (auto [name, ico, side] : {std::tuple{"bitmap", RedIco(16), 16}, std::tuple{"bitmap 32", RedIco(32), 32},
                                 std::tuple{"png", PngIco(24), 24}}) {
    SCOPED_TRACE(name);
    int width = -1, height = -1;
    HICON icon = IconFromIcoBytes(guarded.Place(ico), 0, &width, &height);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(width, side);
    EXPECT_EQ(height, side);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    EXPECT_GT(bm.bmWidth, 0);  // made at the system's icon size, whatever the entry's
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST(IconFromIcoBytes, TruncatedAndHostileFilesGiveNoIconAndReadNothingOutside) {
  GuardedBytes guarded;
  for (const auto& [name, ico] : {std::pair{"bitmap", RedIco(16)}, std::pair{"png", PngIco(16)}}) {
    // Every cut of the file, from nothing to one byte short.
    for (size_t n = 0; n < ico.size(); ++n) {
      std::vector<uint8_t> cut(ico.begin(), ico.begin() + static_cast<std::ptrdiff_t>(n));
      int width = -1;
      ASSERT_EQ(IconFromIcoBytes(guarded.Place(cut), 0, &width), nullptr) << name << " cut to " << n;
    }
  }
  const auto good = RedIco(16);
  auto with = [&](size_t at, uint32_t value) {
    auto b = good;
    Put32(b, at, value);
    return b;
  };
  const std::pair<const char*, std::vector<uint8_t>> hostile[] = {
      {"size past the end", with(14, static_cast<uint32_t>(good.size()))},
      {"size 4 GB", with(14, 0xFFFFFFFF)},
      {"offset past the end", with(18, static_cast<uint32_t>(good.size() + 4096))},
      {"offset 4 GB", with(18, 0xFFFFFFFF)},
      {"bitmap taller than its bytes", with(22 + 8, 64)},
      {"bitmap wider than its bytes", with(22 + 4, 4096)},
      {"bitmap header size past the image", with(22, 0x7FFFFFFF)},
  };
  for (const auto& [what, bytes] : hostile) {
    EXPECT_EQ(IconFromIcoBytes(guarded.Place(bytes), 0), nullptr) << what;
  }
  EXPECT_EQ(IconFromIcoBytes(guarded.Place(good), 1), nullptr) << "an entry past the directory";
  EXPECT_EQ(IconFromIcoBytes(guarded.Place(good), -1), nullptr);
}

TEST_F(TrayIconTest, ANewIconImageChangesTheIconOnlyWhenItMakesOne) {
  AddTrayIcon(hwnd_, {}, "Keldra");
  const HICON own = R().hIcon;
  ShowTrayBalloon("t", "x", 1);
  EXPECT_FALSE(SetTrayIconImage(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(R().hIcon, own);
  EXPECT_EQ(R().uFlags, 16u);  // nothing changed
  EXPECT_TRUE(SetTrayIconImage(RedIco(16)));
  EXPECT_NE(R().hIcon, own);
  EXPECT_EQ(R().uFlags, 7u);
  EXPECT_TRUE(ShellHasTrayIcon(hwnd_));
  // Given with AddTrayIcon while installed, the bytes change the icon too.
  const HICON first = R().hIcon;
  AddTrayIcon(hwnd_, RedIco(32));
  EXPECT_NE(R().hIcon, first);
}

}  // namespace
