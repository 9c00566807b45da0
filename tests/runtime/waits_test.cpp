// Waits, message dispatch and threads, on a real (message-only) window of the
// test thread. Times are checked only against generous bounds.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/gbk_literal.h"

namespace {

constexpr UINT kPosted = WM_APP + 1;
constexpr UINT_PTR kTimerId = 7;

int postedSeen = 0;
int timerTicks = 0;

// Posted by another thread: the test thread's loop is told to end.
constexpr UINT kQuitOnThis = WM_APP + 2;
HWND quitTarget = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPosted) ++postedSeen;
  if (message == kQuitOnThis) PostQuitMessage(5);
  if (message == WM_TIMER && wParam == kTimerId) ++timerTicks;
  return DefWindowProcW(window, message, wParam, lParam);
}

double NowMs() { return rt::CounterMs(rt::CounterNow()); }

// CPU time the calling thread has used, in ms.
double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto ms = [](FILETIME t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

bool QuitPending(int* code = nullptr) {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  if (code) *code = static_cast<int>(msg.wParam);
  return true;
}

class RuntimeWaits : public ::testing::Test {
 protected:
  void SetUp() override {
    postedSeen = timerTicks = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KeldraRuntimeWaitsTest";
    RegisterClassW(&wc);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    rt::ProcessEvents();  // whatever creating the window queued
    postedSeen = timerTicks = 0;
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    QuitPending();
  }
  HWND window_ = nullptr;
};

TEST_F(RuntimeWaits, DelayKeepsDispatchingPostedMessagesAndTimers) {
  ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
  ASSERT_NE(SetTimer(window_, kTimerId, 20, nullptr), 0u);
  const double cpuBefore = ThreadCpuMs();
  const double start = NowMs();
  EXPECT_TRUE(rt::DelayWithEvents(400));
  const double elapsed = NowMs() - start;
  const double cpu = ThreadCpuMs() - cpuBefore;
  KillTimer(window_, kTimerId);

  EXPECT_EQ(postedSeen, 1);
  // A 20 ms timer over 400 ms ticks about 20 times; a loaded machine may
  // deliver fewer, but some must come while we wait.
  EXPECT_GE(timerTicks, 3);
  EXPECT_GE(elapsed, 400.0);
  EXPECT_LT(elapsed, 400.0 + 5000.0);
  // Waiting is sleeping. Dispatching the ticks costs a few ms; a loop that
  // polls the queue costs far more, even under Wine, where most of a poll's
  // time is spent in the server and is not counted to this thread (about
  // 130 ms of the 400 measured). A loaded machine only lowers what a poll
  // loop gets, never what a sleeping wait uses.
  EXPECT_LT(cpu, 60.0) << "the wait keeps a core busy";
}

TEST_F(RuntimeWaits, MessagesPostedDuringTheWaitAreDispatchedToo) {
  // A thread posts while the delay is already waiting.
  static HWND target;
  target = window_;
  ASSERT_TRUE(rt::StartThread([] {
    Sleep(100);
    PostMessageW(target, kPosted, 0, 0);
  }));
  rt::DelayWithEvents(500);
  EXPECT_EQ(postedSeen, 1);
}

TEST_F(RuntimeWaits, ZeroOrLessDispatchesNothing) {
  ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
  const double start = NowMs();
  rt::DelayWithEvents(0);
  rt::DelayWithEvents(-100);
  EXPECT_LT(NowMs() - start, 1000.0);
  EXPECT_EQ(postedSeen, 0);
  rt::ProcessEvents();
  EXPECT_EQ(postedSeen, 1);
}

TEST_F(RuntimeWaits, AQuitIsKeptForTheLoopThatOwnsIt) {
  ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
  PostQuitMessage(3);
  rt::ProcessEvents();
  EXPECT_EQ(postedSeen, 1);
  int code = 0;
  EXPECT_TRUE(QuitPending(&code));
  EXPECT_EQ(code, 3);

  // During a delay: the loop that owns the quit is ending, and so does the
  // wait, at once; what was posted before the quit is still handled, and
  // the quit is there again for the loop.
  ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
  PostQuitMessage(4);
  const double start = NowMs();
  EXPECT_FALSE(rt::DelayWithEvents(3000));
  EXPECT_LT(NowMs() - start, 1500.0) << "the wait outlived the quit";
  EXPECT_EQ(postedSeen, 2);
  EXPECT_TRUE(QuitPending(&code));
  EXPECT_EQ(code, 4);

  // A quit that comes while the wait sleeps ends it as well.
  quitTarget = window_;
  ASSERT_TRUE(rt::StartThread([] {
    Sleep(100);
    PostMessageW(quitTarget, kQuitOnThis, 0, 0);
  }));
  const double again = NowMs();
  EXPECT_FALSE(rt::DelayWithEvents(3000));
  EXPECT_LT(NowMs() - again, 1500.0);
  EXPECT_TRUE(QuitPending(&code));
  EXPECT_EQ(code, 5);
}

TEST_F(RuntimeWaits, AWaitEndsWhenWhatItServesIsGone) {
  // Asked after each turn of dispatching: the message that ends what the
  // wait serves is handled, and the wait ends right after it.
  static HWND target;
  target = window_;
  ASSERT_TRUE(rt::StartThread([] {
    Sleep(100);
    PostMessageW(target, kPosted, 0, 0);
  }));
  const double start = NowMs();
  EXPECT_FALSE(rt::DelayWithEvents(3000, [] { return postedSeen == 0; }));
  EXPECT_LT(NowMs() - start, 1500.0);
  EXPECT_EQ(postedSeen, 1);
  EXPECT_FALSE(QuitPending()) << "no loop was told to end";
  // Still wanted throughout: the whole time.
  EXPECT_TRUE(rt::DelayWithEvents(50, [] { return true; }));
}

// Pumps the calling thread's messages until `done` or 5 s have passed.
template <typename Done>
bool PumpUntil(Done done) {
  const double start = NowMs();
  while (!done()) {
    if (NowMs() - start > 5000) return false;
    rt::DelayWithEvents(5);
  }
  return true;
}

TEST_F(RuntimeWaits, IdleTasksRunInOrderEachAfterWhatCameBeforeIt) {
  std::vector<std::string> seen;
  rt::RunWhenIdle([&] {
    seen.push_back("first, posted " + std::to_string(postedSeen));
    // Comes in between the tasks: handled before the next one.
    PostMessageW(window_, kPosted, 0, 0);
    rt::RunWhenIdle([&] { seen.push_back("queued by the first"); });
  });
  rt::RunWhenIdle([&] { seen.push_back("second, posted " + std::to_string(postedSeen)); });
  rt::RunWhenIdle([&] { seen.push_back("third"); });
  rt::RunWhenIdle(nullptr);  // nothing to run, nothing queued
  // Posted after the tasks were queued, yet handled before any of them.
  ASSERT_TRUE(PostMessageW(window_, kPosted, 0, 0));
  EXPECT_TRUE(seen.empty()) << "a task ran before the message loop";

  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"first, posted 1", "second, posted 2", "third", "queued by the first"}));
  // Nothing more is left to run, and the queue is used again from empty.
  rt::DelayWithEvents(50);
  EXPECT_EQ(seen.size(), 4u);
  rt::RunWhenIdle([&] { seen.push_back("again"); });
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 5; }));
  EXPECT_EQ(seen.back(), "again");
}

TEST(RuntimeIdleTasks, RunOnTheThreadThatQueuedThem) {
  const DWORD testThread = GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> otherQueued{false};
  bool mineRan = false;
  rt::RunWhenIdle([&] { mineRan = true; });
  std::thread other([&] {
    rt::RunWhenIdle([&] { ranOn = GetCurrentThreadId(); });
    otherQueued = true;
    PumpUntil([&] { return ranOn != 0; });
  });
  // The other thread's loop does not run this thread's task.
  while (!otherQueued) Sleep(1);
  other.join();
  EXPECT_NE(ranOn.load(), 0u);
  EXPECT_NE(ranOn.load(), testThread);
  EXPECT_FALSE(mineRan);
  ASSERT_TRUE(PumpUntil([&] { return mineRan; }));
}

TEST(RuntimeSleep, NegativeCountsAsZero) {
  double start = NowMs();
  rt::SleepMilliseconds(-1000);
  EXPECT_LT(NowMs() - start, 500.0);
  start = NowMs();
  rt::SleepMilliseconds(60);
  EXPECT_GE(NowMs() - start, 50.0);  // the system clock may round a little
}

std::atomic<DWORD> threadRanOn{0};
HANDLE threadRan = nullptr;

TEST(RuntimeThreads, StartThreadRunsTheRoutineOnANewThread) {
  threadRan = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(rt::StartThread([] {
    threadRanOn = GetCurrentThreadId();
    SetEvent(threadRan);
  }));
  EXPECT_EQ(WaitForSingleObject(threadRan, 10000), WAIT_OBJECT_0);
  EXPECT_NE(threadRanOn.load(), 0u);
  EXPECT_NE(threadRanOn.load(), GetCurrentThreadId());
  CloseHandle(threadRan);
  EXPECT_FALSE(rt::StartThread(nullptr));
}

std::string calledWith;

TEST(RuntimeThreads, CallRoutinePassesTheText) {
  rt::CallRoutine([](const char* text) { calledWith = text; }, "按键(Q)"_gbk);
  EXPECT_EQ(calledWith, "按键(Q)"_gbk);
  rt::CallRoutine(nullptr, "x");  // nothing to call, nothing happens
}

}  // namespace
