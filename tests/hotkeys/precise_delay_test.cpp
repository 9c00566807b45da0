// Delays: their lengths by unit, their edge values, and that the waiting
// thread keeps dispatching its messages.
#include "keys/precise_delay.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/input_recorder.h"

namespace {

double TimeOf(void (*wait)(int, int), int amount, int unit) {
  const int64_t start = rt::CounterNow();
  wait(amount, unit);
  return rt::CounterMs(rt::CounterNow() - start);
}

void Delay(int amount, int unit) { PreciseDelay(amount, unit); }

// A window of the calling thread that counts what it is sent.
class CountingWindow {
 public:
  CountingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KeldraDelayCounter";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
  }
  ~CountingWindow() { DestroyWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }
  int posted = 0;
  int timers = 0;
  int64_t postedAt = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_APP) {
      ++self->posted;
      self->postedAt = rt::CounterNow();
      return 0;
    }
    if (self && msg == WM_TIMER) {
      ++self->timers;
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  HWND hwnd_;
};

}  // namespace

TEST(PreciseDelay, LengthsByUnit) {
  struct Case {
    int amount, unit;
    double minMs, maxMs;
  };
  const Case cases[] = {
      {50, 0, 48, 1000},      // milliseconds
      {30, 0, 28, 1000},
      {5, 1, 0, 500},         // 5 microseconds
      {20000, 1, 19, 1000},   // 20 ms in microseconds
      {3, 7, 20, 1000},       // an unlisted unit is its own multiplier: 21 ms
      {2, 2, 1990, 4000},     // seconds
      {0, 0, 0, 500},         // nothing
      {-7, 2, 0, 500},
      {1000, -1, 0, 500},     // negative unit: a time long past
  };
  PreciseDelay(1);  // the first timer of a process is set up here
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " x unit " + std::to_string(c.unit));
    const double ms = TimeOf(Delay, c.amount, c.unit);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LT(ms, c.maxMs);
  }
}

TEST(PreciseDelay, DispatchesMessagesWhileWaiting) {
  CountingWindow w;
  SetTimer(w.Handle(), 1, 10, nullptr);
  HWND target = w.Handle();
  const int64_t start = rt::CounterNow();
  std::thread poster([target] {
    Sleep(30);
    PostMessageW(target, WM_APP, 0, 0);
  });
  PreciseDelay(150);
  const int64_t end = rt::CounterNow();
  poster.join();
  KillTimer(w.Handle(), 1);
  EXPECT_EQ(w.posted, 1);
  EXPECT_GT(w.postedAt, start);
  EXPECT_LT(w.postedAt, end);  // handled during the wait, not after it
  EXPECT_GE(w.timers, 3);
  EXPECT_GE(rt::CounterMs(end - start), 145.0);  // the messages did not end it early
}

TEST(PreciseDelay, NothingToWaitForTouchesNoMessages) {
  CountingWindow w;
  for (int amount : {0, -1}) {
    PostMessageW(w.Handle(), WM_APP, 0, 0);
    PreciseDelay(amount, 2);
    EXPECT_EQ(w.posted, 0) << amount;
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, w.Handle(), WM_APP, WM_APP, PM_REMOVE));
  }
}

// A quit request that arrives during a delay is left for the loop it was
// meant for.
TEST(PreciseDelay, KeepsAQuitRequest) {
  PostQuitMessage(7);
  PreciseDelay(20);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

// Without a timer the wait keeps its length on the counter and still
// dispatches messages.
TEST(PreciseDelay, WaitWithoutTimer) {
  CountingWindow w;
  PostMessageW(w.Handle(), WM_APP, 0, 0);
  int64_t start = rt::CounterNow();
  WaitDueTimeWithoutTimer(-600000);  // 60 ms
  double ms = rt::CounterMs(rt::CounterNow() - start);
  EXPECT_GE(ms, 59.0);
  EXPECT_LT(ms, 1000.0);
  EXPECT_EQ(w.posted, 1);

  start = rt::CounterNow();
  WaitDueTimeWithoutTimer(150000);  // an absolute time in 1601
  EXPECT_LT(rt::CounterMs(rt::CounterNow() - start), 500.0);
}

// Every thread that waits gets one timer of its own, kept for its later
// waits and closed when it ends: threads that come and go (a combo run per
// hotkey press) leave no handle behind.
TEST(PreciseDelay, ThreadsThatWaitedLeaveNoHandleBehind) {
  auto waitOnANewThread = [] {
    std::thread t([] {
      PreciseDelay(2);
      PreciseDelay(2);
    });
    t.join();
  };
  for (int i = 0; i < 5; ++i) waitOnANewThread();  // the process's own first-use handles
  DWORD before = 0, after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  for (int i = 0; i < 200; ++i) waitOnANewThread();
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_LT(after, before + 20);  // 200 leaked timers would show as 200
}

// A wait to a deadline ends at it, not before; one already past returns at
// once, leaving the messages alone.
TEST(PreciseDelay, UntilADeadline) {
  CountingWindow w;
  for (double ms : {0.5, 3.0, 20.0}) {
    const int64_t start = rt::CounterNow();
    const int64_t deadline = rt::CounterAfterMs(start, ms);
    PreciseDelayUntil(deadline);
    const int64_t end = rt::CounterNow();
    EXPECT_GE(end, deadline) << ms;
    EXPECT_LT(rt::CounterMs(end - start), ms + 500) << ms;
  }
  PostMessageW(w.Handle(), WM_APP, 0, 0);
  const int64_t start = rt::CounterNow();
  PreciseDelayUntil(start - 1);
  EXPECT_LT(rt::CounterMs(rt::CounterNow() - start), 500.0);  // no wait at all
  EXPECT_EQ(w.posted, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, w.Handle(), WM_APP, WM_APP, PM_REMOVE));
}
