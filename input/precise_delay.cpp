#include "input/precise_delay.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "input/synthesis_tables.h"
#include "input/timer_resolution.h"
#include "platform/runtime/runtime.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// Key, mouse-move, mouse-button, posted, timer, paint, sent-message and
// hotkey input.
constexpr DWORD kWakeMask = 0xFF;

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h) CloseHandle(h);
  }
};
using UniqueTimer = std::unique_ptr<void, HandleCloser>;

// Set once a system has told us it has no high-resolution timers (Windows
// before 10 version 1803 refuses the flag as an invalid parameter).
std::atomic<bool> highResolutionRefused{false};

// An unnamed auto-reset timer. Where the system has high-resolution timers
// the due time is kept to well under a millisecond whatever the system clock
// tick; elsewhere a plain timer is rounded to that tick, so the tick is
// raised to 1 ms for the rest of the program instead.
UniqueTimer CreateDelayTimer() {
  constexpr DWORD access = TIMER_MODIFY_STATE | SYNCHRONIZE;
  if (!highResolutionRefused.load(std::memory_order_relaxed)) {
    HANDLE h = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, access);
    if (h) return UniqueTimer(h);
    if (GetLastError() == ERROR_INVALID_PARAMETER) highResolutionRefused = true;
  }
  HoldFineTimerResolution();
  return UniqueTimer(CreateWaitableTimerExW(nullptr, nullptr, 0, access));
}

// Messages are dispatched while waiting; a WM_QUIT met meanwhile is handed
// back to the caller's loop when the wait is over, so it is not lost.
void DispatchPendingMessages(std::optional<int>& quit) {
  if (std::optional<int> code = rt::DispatchPendingMessages()) quit = code;
}

int64_t Counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

int64_t CounterFrequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart;
}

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

void WaitRemaining(int64_t remaining, std::optional<int>& quit) {
  if (remaining <= 0) return;
  HoldFineTimerResolution();
  const int64_t frequency = CounterFrequency();
  const int64_t start = Counter();
  // Counter ticks to wait; a wait beyond what fits is as good as forever.
  const long double ticks = static_cast<long double>(remaining) * frequency / 10000000.0L;
  const int64_t end = ticks >= static_cast<long double>(INT64_MAX - start) ? INT64_MAX
                                                                             : start + static_cast<int64_t>(ticks);
  for (;;) {
    const int64_t now = Counter();
    if (now >= end) return;
    const long double leftMs = static_cast<long double>(end - now) * 1000.0L / frequency;
    const DWORD timeout = leftMs >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(leftMs) + 1;
    const DWORD r = MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, kWakeMask);
    if (r == WAIT_OBJECT_0) {
      DispatchPendingMessages(quit);
    } else if (r == WAIT_FAILED) {
      Sleep(1);  // the deadline still ends the loop
    }
  }
}

void HandBackQuit(const std::optional<int>& quit) {
  if (quit) PostQuitMessage(*quit);
}

}  // namespace

void WaitDueTimeWithoutTimer(int64_t dueTime) {
  std::optional<int> quit;
  WaitRemaining(Remaining100ns(dueTime), quit);
  HandBackQuit(quit);
}

void PreciseDelay(int amount, int unit) {
  if (amount < 1) return;
  const int64_t dueTime = DelayDueTime(amount, unit);
  const int64_t started = Counter();
  std::optional<int> quit;

  UniqueTimer timer = CreateDelayTimer();
  LARGE_INTEGER due;
  due.QuadPart = dueTime;
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
    // No timer to end the wait: keep the same time on the counter instead of
    // waiting on a handle that will never be signalled.
    WaitRemaining(Remaining100ns(dueTime), quit);
    HandBackQuit(quit);
    return;
  }
  HANDLE handle = timer.get();
  for (;;) {
    const DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, kWakeMask);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_FAILED) {
      // Should not happen with a valid handle; finish the wait on the counter
      // rather than spin on a failing call.
      int64_t remaining = Remaining100ns(dueTime);
      if (dueTime < 0) {
        remaining -= static_cast<int64_t>(static_cast<long double>(Counter() - started) * 10000000.0L /
                                          CounterFrequency());
      }
      WaitRemaining(remaining, quit);
      break;
    }
    DispatchPendingMessages(quit);
  }
  HandBackQuit(quit);
}
