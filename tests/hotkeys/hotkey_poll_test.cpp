// The real poll end to end: presses made with keybd_event are seen through
// GetAsyncKeyState by the 10 ms timer, which runs the records' routines.
#include "keys/hotkeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "keys/key_synthesis.h"
#include "tests/support/input_recorder.h"
#include "platform/runtime/runtime.h"

namespace {

struct Run {
  DWORD thread;
  intptr_t argument;
  int routine;  // which routine ran
};

std::mutex runsMutex;
std::vector<Run> runs;

void Record(int routine, intptr_t argument) {
  std::lock_guard lock(runsMutex);
  runs.push_back({GetCurrentThreadId(), argument, routine});
}

std::vector<Run> Runs() {
  std::lock_guard lock(runsMutex);
  return runs;
}

DWORD WINAPI RoutineA(LPVOID id) {
  Record(1, reinterpret_cast<intptr_t>(id));
  return 0;
}

DWORD WINAPI RoutineB(LPVOID id) {
  Record(2, reinterpret_cast<intptr_t>(id));
  return 0;
}

// A combo-like routine: presses K on its own thread.
DWORD WINAPI PressesK(LPVOID id) {
  Record(3, reinterpret_cast<intptr_t>(id));
  PressKey('K');
  return 0;
}

LRESULT CALLBACK DirectRoutine(HWND id, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == 0 && wParam == 0 && lParam == 0) Record(4, reinterpret_cast<intptr_t>(id));
  return 0;
}

void Down(BYTE vk) { keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), 0, 0); }
void Up(BYTE vk) { keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0); }

// Dispatches the poll's timer until `count` routines have run (or 2 s).
bool PumpUntilRuns(size_t count) {
  const int64_t start = rt::CounterNow();
  while (Runs().size() < count) {
    if (rt::CounterMs(rt::CounterNow() - start) > 2000) return false;
    rt::DelayWithEvents(5);
  }
  return true;
}

class HotkeyPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(runsMutex);
      runs.clear();
    }
    ConstructHotkeyTable();
  }
  void TearDown() override {
    for (int vk : {int{'J'}, int{'K'}, VK_SHIFT}) Up(static_cast<BYTE>(vk));
    rt::DelayWithEvents(50);
    DestroyHotkeyTable();
  }
  const DWORD mainThread_ = GetCurrentThreadId();
};

}  // namespace

// The timer exists only once something is registered; which period it runs
// at is settled by that first registration.
TEST_F(HotkeyPoll, FirstRegistrationStartsTheTimer) {
  // ctest runs each test in a process of its own; run alone, this one must
  // come first in its process, or it proves nothing.
  ASSERT_EQ(HotkeyPollCount(), 0u) << "the poll already runs in this process: run this test in one of its own";
  rt::DelayWithEvents(100);
  EXPECT_EQ(RegisterHotkey(RoutineA, 0), 0);
  EXPECT_EQ(RegisterHotkey(RoutineA, 0x200), 0);
  rt::DelayWithEvents(100);
  EXPECT_EQ(HotkeyPollCount(), 0u);

  EXPECT_EQ(RegisterHotkey(RoutineA, 'J'), HotkeyIdBase + 1);
  const uint64_t before = HotkeyPollCount();
  const int64_t waitStart = rt::CounterNow();
  rt::DelayWithEvents(500);
  const double waited = rt::CounterMs(rt::CounterNow() - waitStart);
  const uint64_t tenMs = HotkeyPollCount() - before;
  EXPECT_GE(tenMs, 25u);  // about 50 at 10 ms
  // A loaded machine may stretch the wait; never more than one tick per 10 ms.
  EXPECT_LE(static_cast<double>(tenMs), waited / 10.0 + 10.0) << "waited " << waited;

  EXPECT_EQ(RegisterHotkey(RoutineB, 'K', 0, 0, 50), HotkeyIdBase + 2);
  const uint64_t later = HotkeyPollCount();
  rt::DelayWithEvents(500);
  EXPECT_GE(HotkeyPollCount() - later, 25u);  // still 10 ms, not 50
}

TEST_F(HotkeyPoll, PressRunsTheRoutineOnANewThreadWithTheId) {
  const int id = RegisterHotkey(RoutineA, 'J');
  ASSERT_NE(id, 0);
  rt::DelayWithEvents(30);
  Down('J');
  ASSERT_TRUE(PumpUntilRuns(1));
  rt::DelayWithEvents(300);  // held: no repeat
  Up('J');
  rt::DelayWithEvents(50);
  auto r = Runs();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].routine, 1);
  EXPECT_EQ(r[0].argument, id);
  EXPECT_NE(r[0].thread, mainThread_);

  Down('J');  // a new press fires again
  ASSERT_TRUE(PumpUntilRuns(2));
  Up('J');
}

TEST_F(HotkeyPoll, DirectRoutineRunsOnThePollingThread) {
  RegisterHotkey(RoutineA, 'J');
  const int id = RegisterHotkey(DirectRoutine, 'K', 0, 0, 0, 1);
  rt::DelayWithEvents(30);
  Down('K');
  ASSERT_TRUE(PumpUntilRuns(1));
  Up('K');
  auto r = Runs();
  EXPECT_EQ(r[0].routine, 4);
  EXPECT_EQ(r[0].argument, id);
  EXPECT_EQ(r[0].thread, mainThread_);
}

TEST_F(HotkeyPoll, PressWithAModifierIsSpent) {
  RegisterHotkey(RoutineA, 'J');
  rt::DelayWithEvents(30);
  Down(VK_SHIFT);
  Down('J');
  rt::DelayWithEvents(100);
  Up(VK_SHIFT);
  rt::DelayWithEvents(100);  // Shift let go while J is still held: nothing
  Up('J');
  rt::DelayWithEvents(50);
  EXPECT_TRUE(Runs().empty());
  Down('J');
  ASSERT_TRUE(PumpUntilRuns(1));
  Up('J');
}

TEST_F(HotkeyPoll, ReleaseRecordFiresAfterTheRelease) {
  const int id = RegisterHotkey(RoutineA, -'J');
  rt::DelayWithEvents(30);
  Down('J');
  rt::DelayWithEvents(200);
  EXPECT_TRUE(Runs().empty());
  Up('J');
  ASSERT_TRUE(PumpUntilRuns(1));
  EXPECT_EQ(Runs()[0].argument, id);
}

// A key pressed by a running combo is seen like the player's own.
TEST_F(HotkeyPoll, SyntheticPressFiresAnotherRecord) {
  const int idJ = RegisterHotkey(PressesK, 'J');
  const int idK = RegisterHotkey(RoutineB, 'K');
  rt::DelayWithEvents(30);
  Down('J');
  ASSERT_TRUE(PumpUntilRuns(2));
  Up('J');
  auto r = Runs();
  EXPECT_EQ(r[0].routine, 3);
  EXPECT_EQ(r[0].argument, idJ);
  EXPECT_EQ(r[1].routine, 2);
  EXPECT_EQ(r[1].argument, idK);
}

TEST_F(HotkeyPoll, UnregisteredKeysDoNotFire) {
  RegisterHotkey(RoutineA, 'J');
  EXPECT_TRUE(UnregisterHotkey());
  rt::DelayWithEvents(30);
  Down('J');
  rt::DelayWithEvents(150);
  Up('J');
  rt::DelayWithEvents(50);
  EXPECT_TRUE(Runs().empty());
}

// The tear-down releases the table while the timer may still tick.
TEST_F(HotkeyPoll, NothingAfterTheTableIsGone) {
  RegisterHotkey(RoutineA, 'J');
  rt::DelayWithEvents(50);
  DestroyHotkeyTable();
  const uint64_t ticks = HotkeyPollCount();
  Down('J');
  rt::DelayWithEvents(150);
  Up('J');
  EXPECT_EQ(HotkeyPollCount(), ticks);
  EXPECT_TRUE(Runs().empty());
  EXPECT_EQ(RegisterHotkey(RoutineA, 'K'), 0);
  EXPECT_FALSE(UnregisterHotkey(HotkeyIdBase + 1));
}
