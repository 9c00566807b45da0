#include "keys/precise_delay.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>

#include "keys/synthesis_tables.h"
#include "keys/timer_resolution.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// Key, mouse-move, mouse-button, posted, timer, paint, sent-message and
// hotkey input.
constexpr DWORD kWakeMask = 0xFF;

// The last part of every wait is spent on the performance counter instead
// of the timer: a timer expiry comes late by up to a millisecond (Wine's
// server counts whole milliseconds; Windows adds its wake-up latency), which
// would be most of a key press's error. The timer is set to wake this much
// before the deadline; what is left is waited out on the counter.
constexpr int64_t kCounterFinishMicroseconds = 1500;

// Set once a system has told us it has no high-resolution timers (Windows
// before 10 version 1803 refuses the flag as an invalid parameter).
std::atomic<bool> highResolutionRefused{false};

// An unnamed auto-reset timer. Where the system has high-resolution timers
// the due time is kept to well under a millisecond whatever the system clock
// tick; elsewhere a plain timer is rounded to that tick, so the waits on it
// hold the tick at 1 ms instead (WaitUntil).
HANDLE CreateDelayTimer() {
  constexpr DWORD access = TIMER_MODIFY_STATE | SYNCHRONIZE;
  if (!highResolutionRefused.load(std::memory_order_relaxed)) {
    HANDLE h = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, access);
    if (h) return h;
    if (GetLastError() == ERROR_INVALID_PARAMETER) highResolutionRefused = true;
  }
  return CreateWaitableTimerExW(nullptr, nullptr, 0, access);
}

// One timer per thread, made at the thread's first delay and closed when the
// thread ends: a combo plays dozens of delays in a row, and making a timer
// for each costs a quarter of a millisecond under Wine. The handle is kept in
// fiber-local storage, whose callback the system runs as every thread ends,
// however it was started: the destructor of a C++ thread_local is not run
// for every thread started with CreateThread (a hotkey's runs are), and each
// thread it missed left its timer open for the rest of the program.
void NTAPI CloseThreadTimer(void* handle) {
  if (handle) CloseHandle(handle);
}

DWORD ThreadTimerSlot() {
  static const DWORD slot = FlsAlloc(CloseThreadTimer);
  return slot;
}

// The calling thread's timer; null when none can be had (the wait then goes
// on timeouts).
HANDLE ThreadTimer() {
  const DWORD slot = ThreadTimerSlot();
  if (slot == FLS_OUT_OF_INDEXES) return nullptr;
  HANDLE timer = FlsGetValue(slot);
  if (!timer) {
    timer = CreateDelayTimer();
    if (timer && !FlsSetValue(slot, timer)) {
      CloseHandle(timer);
      timer = nullptr;
    }
  }
  return timer;
}

// Messages are dispatched while waiting; a WM_QUIT met meanwhile is handed
// back to the caller's loop when the wait is over, so it is not lost.
void DispatchPendingMessages(std::optional<int>& quit) {
  if (std::optional<int> code = rt::DispatchPendingMessages()) quit = code;
}

using rt::CounterFrequency;
int64_t Counter() { return rt::CounterNow(); }

int64_t SystemTime100ns() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// 100-ns steps still to wait, counted from now.
int64_t Remaining100ns(int64_t dueTime) {
  if (dueTime < 0) return dueTime == INT64_MIN ? INT64_MAX : -dueTime;
  return dueTime - SystemTime100ns();  // absolute; <= 0 when already past
}

// The counter value `remaining` 100-ns steps after `from`; a wait beyond what
// fits is as good as forever.
int64_t DeadlineAfter(int64_t from, int64_t remaining) {
  const long double ticks = static_cast<long double>(remaining) * CounterFrequency() / 10000000.0L;
  if (ticks >= static_cast<long double>(INT64_MAX - from)) return INT64_MAX;
  return from + static_cast<int64_t>(ticks);
}

int64_t CounterTicksToMs(int64_t ticks) { return ticks * 1000 / CounterFrequency(); }

// Sleeps in message waits until `until` (a counter value), dispatching
// messages; `timer`, when given, is a timer already set to expire near
// `until` and ends the sleep when it does.
void SleepDispatching(int64_t until, HANDLE timer, std::optional<int>& quit) {
  for (;;) {
    const int64_t now = Counter();
    if (now >= until) return;
    const int64_t leftMs = CounterTicksToMs(until - now);
    const DWORD timeout = leftMs >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(leftMs) + 1;
    const DWORD r = MsgWaitForMultipleObjects(timer ? 1 : 0, timer ? &timer : nullptr, FALSE,
                                              timer ? INFINITE : timeout, kWakeMask);
    if (timer && r == WAIT_OBJECT_0) return;
    if (r == WAIT_OBJECT_0 + (timer ? 1 : 0)) {
      DispatchPendingMessages(quit);
    } else if (r == WAIT_FAILED) {
      if (timer) {
        timer = nullptr;  // should not happen with a valid handle; go on with timeouts
      } else {
        Sleep(1);  // the deadline still ends the loop
      }
    }
  }
}

// The wait itself: most of it asleep (on the thread's timer when it has one),
// the last moment on the counter, so it ends within microseconds of the
// deadline whatever the timer's granularity.
void WaitUntil(int64_t deadline, bool useTimer, std::optional<int>& quit) {
  const int64_t frequency = CounterFrequency();
  const int64_t finish = kCounterFinishMicroseconds * frequency / 1000000;
  const int64_t wakeAt = deadline == INT64_MAX ? INT64_MAX : deadline - finish;
  if (Counter() < wakeAt) {
    HANDLE timer = useTimer ? ThreadTimer() : nullptr;
    // A sleep on timeouts or on a plain timer wakes on the system's tick:
    // it is held fine while this wait sleeps (within a run it already is).
    std::optional<ResolutionHolds::Scope> fineTick;
    if (!timer || highResolutionRefused.load(std::memory_order_relaxed)) fineTick.emplace(FineTimerHolds());
    bool timerSet = false;
    if (timer) {
      LARGE_INTEGER due;
      const int64_t ticks = wakeAt - Counter();
      // Relative, in 100-ns steps; the timer is the thread's own and
      // auto-reset, so setting it again drops any earlier due time.
      const long double steps = static_cast<long double>(ticks) * 10000000.0L / frequency;
      due.QuadPart = steps >= 9.2e18L ? INT64_MIN + 1 : -static_cast<int64_t>(steps);
      if (due.QuadPart == 0) due.QuadPart = -1;
      timerSet = SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != FALSE;
    }
    if (!timerSet && !fineTick) fineTick.emplace(FineTimerHolds());
    SleepDispatching(wakeAt, timerSet ? timer : nullptr, quit);
    if (timerSet) CancelWaitableTimer(timer);
  }
  while (Counter() < deadline) YieldProcessor();
}

void HandBackQuit(const std::optional<int>& quit) {
  if (quit) PostQuitMessage(*quit);
}

}  // namespace

void WaitDueTimeWithoutTimer(int64_t dueTime) {
  const int64_t remaining = Remaining100ns(dueTime);
  if (remaining <= 0) return;
  std::optional<int> quit;
  WaitUntil(DeadlineAfter(Counter(), remaining), false, quit);
  HandBackQuit(quit);
}

void PreciseDelay(int amount, int unit) {
  if (amount < 1) return;
  const int64_t start = Counter();
  const int64_t remaining = Remaining100ns(DelayDueTime(amount, unit));
  if (remaining <= 0) return;  // an absolute time already past
  PreciseDelayUntil(DeadlineAfter(start, remaining));
}

void PreciseDelayUntil(int64_t counterDeadline) {
  if (Counter() >= counterDeadline) return;
  std::optional<int> quit;
  WaitUntil(counterDeadline, true, quit);
  HandBackQuit(quit);
}
