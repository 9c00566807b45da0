// When the program holds the system timer at 1 ms: from the first hotkey that
// can fire until every hotkey is switched off, and for as long as a run that
// a hotkey started still plays. The calls to winmm's timeBeginPeriod and
// timeEndPeriod are watched by recorders put in their place, which pass each
// call on to winmm; no clock is read.
#include "keys/timer_resolution.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "keys/hotkeys.h"
#include "keys/precise_delay.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace {

std::mutex callsMutex;
std::vector<std::string> calls;

void Note(const char* what, UINT period, MMRESULT result) {
  std::lock_guard lock(callsMutex);
  calls.push_back(std::string(what) + " " + std::to_string(period) + (result == TIMERR_NOERROR ? "" : " failed"));
}

MMRESULT WINAPI RecordBegin(UINT period) {
  const MMRESULT result = SystemTimeBeginPeriod()(period);
  Note("begin", period, result);
  return result;
}

MMRESULT WINAPI RecordEnd(UINT period) {
  const MMRESULT result = SystemTimeEndPeriod()(period);
  Note("end", period, result);
  return result;
}

std::vector<std::string> Calls() {
  std::lock_guard lock(callsMutex);
  return calls;
}

using Log = std::vector<std::string>;
const std::string kBegin = "begin 1";
const std::string kEnd = "end 1";

HANDLE runStarted = nullptr;
HANDLE runMayEnd = nullptr;

// A run that plays until the test lets it end.
DWORD WINAPI HeldRun(LPVOID) {
  SetEvent(runStarted);
  WaitForSingleObject(runMayEnd, 10000);
  return 0;
}

DWORD WINAPI NoRun(LPVOID) { return 0; }

void Down(BYTE vk) { keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), 0, 0); }
void Up(BYTE vk) { keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0); }

// Dispatches this thread's messages (the poll's timer among them) until
// `done` or 5 s.
template <typename Done>
bool PumpUntil(Done done) {
  const int64_t start = rt::CounterNow();
  while (!done()) {
    if (rt::CounterMs(rt::CounterNow() - start) > 5000) return false;
    rt::DelayWithEvents(5);
  }
  return true;
}

class FineTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    ConstructHotkeyTable();
    UnregisterHotkey();  // whatever an earlier test left armed lets go
    ASSERT_TRUE(PumpUntil([] { return FineTimerHolds().Count() == 0; })) << "a hold outlived its test";
    ASSERT_TRUE(UseTimePeriodCalls(RecordBegin, RecordEnd));
    std::lock_guard lock(callsMutex);
    calls.clear();
  }
  void TearDown() override {
    Up('J');
    UnregisterHotkey();
    if (runMayEnd) SetEvent(runMayEnd);
    PumpUntil([] { return FineTimerHolds().Count() == 0; });
    EXPECT_TRUE(UseTimePeriodCalls(nullptr, nullptr));
    DestroyHotkeyTable();
  }
};

TEST_F(FineTimer, TheCallsAreWinmms) {
  HMODULE winmm = LoadLibraryW(L"winmm.dll");
  ASSERT_NE(winmm, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(SystemTimeBeginPeriod()),
            reinterpret_cast<void*>(GetProcAddress(winmm, "timeBeginPeriod")));
  EXPECT_EQ(reinterpret_cast<void*>(SystemTimeEndPeriod()),
            reinterpret_cast<void*>(GetProcAddress(winmm, "timeEndPeriod")));
  FreeLibrary(winmm);
}

TEST_F(FineTimer, HeldFromTheFirstHotkeyUntilEveryHotkeyIsOff) {
  EXPECT_EQ(RegisterHotkey(NoRun, 0), 0);  // names no key: nothing can fire
  EXPECT_EQ(Calls(), Log{});
  const int j = RegisterHotkey(NoRun, 'J');
  EXPECT_EQ(Calls(), Log{kBegin});
  RegisterHotkey(NoRun, 'K');
  RegisterHotkey(HeldRun, 'J');  // the same key taken over: still one hold
  EXPECT_TRUE(UnregisterHotkey(j));  // K can still fire
  EXPECT_EQ(Calls(), Log{kBegin});
  EXPECT_EQ(FineTimerHolds().Count(), 1);

  // Switching an option off clears every hotkey.
  EXPECT_TRUE(UnregisterHotkey());
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd}));
  EXPECT_TRUE(UnregisterHotkey());
  EXPECT_EQ(FineTimerHolds().Count(), 0);

  // Armed again, then the table goes with the tear-down: the poll's next
  // tick lets go.
  RegisterHotkey(NoRun, 'K');
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd, kBegin}));
  DestroyHotkeyTable();
  EXPECT_TRUE(PumpUntil([] { return FineTimerHolds().Count() == 0; }));
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd, kBegin, kEnd}));
  ConstructHotkeyTable();
}

TEST_F(FineTimer, ARunHoldsItUntilItEnds) {
  runStarted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  runMayEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  RegisterHotkey(HeldRun, 'J');
  Down('J');
  ASSERT_TRUE(PumpUntil([] { return WaitForSingleObject(runStarted, 0) == WAIT_OBJECT_0; })) << "the run never began";
  Up('J');

  // Every hotkey off while the run still plays: the run keeps the hold.
  UnregisterHotkey();
  EXPECT_EQ(FineTimerHolds().Count(), 1);
  EXPECT_EQ(Calls(), Log{kBegin});

  SetEvent(runMayEnd);
  EXPECT_TRUE(PumpUntil([] { return FineTimerHolds().Count() == 0; }));
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd}));
  CloseHandle(runStarted);
  CloseHandle(runMayEnd);
  runStarted = runMayEnd = nullptr;
}

TEST_F(FineTimer, AWaitWithoutATimerHoldsItWhileItSleeps) {
  WaitDueTimeWithoutTimer(-300000);  // 30 ms
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd}));
  // Within a hold already there (a hotkey armed), it makes no call of its own.
  RegisterHotkey(NoRun, 'K');
  WaitDueTimeWithoutTimer(-300000);
  UnregisterHotkey();
  EXPECT_EQ(Calls(), (Log{kBegin, kEnd, kBegin, kEnd}));
}

}  // namespace
