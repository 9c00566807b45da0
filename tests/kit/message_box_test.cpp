// The kit's message box: modal for the whole program, from any thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

void PressOk(HWND box) { SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }

class KitMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = ShowWindowFromSpec(MakeSpec({{Kind::Timer, "时钟1"_gbk}}, "窗口甲"_gbk, 60, 60, 300, 200));
    b_ = ShowWindowFromSpec(MakeSpec({}, "窗口乙"_gbk, 420, 60, 300, 200));
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
  }
  void TearDown() override {
    Destroy(a_);
    Destroy(b_);
  }
  kit::Window* a_ = nullptr;
  kit::Window* b_ = nullptr;
};

TEST_F(KitMessageBoxTest, FromAWorkerItDisablesTheOtherWindowsUntilClosed) {
  std::atomic<int> result{-1};
  std::thread worker([&] { result = kit::KitMessageBox("还原成功！"_gbk, 64, "提醒 :"_gbk); });

  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = FindWindowA("#32770", "提醒 :"_gbk)) != nullptr; }));
  char text[64] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
  EXPECT_STREQ(text, "还原成功！"_gbk);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowEnabled(a_->Handle()) && !IsWindowEnabled(b_->Handle()); }));
  EXPECT_TRUE(IsWindowEnabled(box));
  DWORD boxThread = GetWindowThreadProcessId(box, nullptr);
  EXPECT_NE(boxThread, GetCurrentThreadId());  // built on the calling thread
  EXPECT_EQ(result, -1);

  PressOk(box);
  ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
  worker.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(IsWindowEnabled(a_->Handle()));
  EXPECT_TRUE(IsWindowEnabled(b_->Handle()));
}

TEST_F(KitMessageBoxTest, OnTheUiThreadTimersGoOn) {
  auto& timer = a_->Get<kit::Timer>("时钟1"_gbk);
  std::atomic<int> ticks{0};
  std::atomic<DWORD> tickThread{0};
  timer.onTick = [&] {
    ++ticks;
    tickThread = GetCurrentThreadId();
  };
  timer.SetPeriod(20);
  std::atomic<int> ticksWhileShown{-1};
  std::thread presser([&] {
    HWND box = WaitForWindow(L"#32770", L"提醒 :");
    if (!box) return;
    int first = ticks;
    ULONGLONG end = GetTickCount64() + 10000;
    while (ticks < first + 3 && GetTickCount64() < end) Sleep(10);
    ticksWhileShown = ticks - first;
    PressOk(box);
  });
  int pressed = kit::KitMessageBox("替换成功！"_gbk, 64, "提醒 :"_gbk);
  presser.join();
  EXPECT_EQ(pressed, IDOK);
  EXPECT_GE(ticksWhileShown, 3);
  EXPECT_EQ(tickThread, GetCurrentThreadId());
  timer.SetPeriod(0);
}

TEST_F(KitMessageBoxTest, OverlappingBoxesAndWindowsDisabledBeforehand) {
  EnableWindow(b_->Handle(), FALSE);  // someone else's choice: it stays so
  std::atomic<int> first{-1}, second{-1};
  std::thread one([&] { first = kit::KitMessageBox("一"_gbk, 64, "第一个"_gbk); });
  HWND box1 = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box1 = FindWindowA("#32770", "第一个"_gbk)) && IsWindowVisible(box1); }));
  std::thread two([&] { second = kit::KitMessageBox("二"_gbk, 64, "第二个"_gbk); });
  HWND box2 = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box2 = FindWindowA("#32770", "第二个"_gbk)) && IsWindowVisible(box2); }));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowEnabled(box1); }));  // the first box is another window too

  PressOk(box2);
  ASSERT_TRUE(PumpUntil([&] { return second != -1; }));
  two.join();
  PumpFor(100);
  EXPECT_TRUE(IsWindowEnabled(box1));
  EXPECT_FALSE(IsWindowEnabled(a_->Handle()));  // the first box still holds it

  PressOk(box1);
  ASSERT_TRUE(PumpUntil([&] { return first != -1; }));
  one.join();
  PumpFor(100);
  EXPECT_TRUE(IsWindowEnabled(a_->Handle()));
  EXPECT_FALSE(IsWindowEnabled(b_->Handle()));
  EnableWindow(b_->Handle(), TRUE);
}

}  // namespace
