// Sleeping, and waiting while the calling thread's messages are dispatched.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace rt {

// A WM_QUIT is kept rather than posted again at once: posted here, it would
// only be read again by the same loop. Nothing after it is dispatched: the
// loop that owns it is ending, and a timer handled now (the hotkey poll)
// would still act for a program that is going.
std::optional<int> DispatchPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return std::nullopt;
}

void SleepMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

void ProcessEvents() {
  if (std::optional<int> quit = DispatchPendingMessages()) PostQuitMessage(*quit);
}

bool DelayWithEvents(int milliseconds) { return DelayWithEvents(milliseconds, nullptr); }

bool DelayWithEvents(int milliseconds, const std::function<bool()>& stillWanted) {
  if (milliseconds <= 0) return true;
  const long long frequency = CounterFrequency();
  const long long start = CounterNow();
  // "More than" the time asked: the wait ends on the first check after it.
  const long long span = static_cast<long long>(milliseconds) * frequency / 1000;
  for (;;) {
    if (std::optional<int> quit = DispatchPendingMessages()) {
      // The loop we run inside is told to end: so is this wait, and the
      // quit goes back to that loop.
      PostQuitMessage(*quit);
      return false;
    }
    if (stillWanted && !stillWanted()) return false;
    long long elapsed = CounterNow() - start;
    if (elapsed > span) return true;
    // Sleep until a message comes or the rest of the time is up; at least
    // 1 ms, so the loop never spins.
    long long restMs = (span - elapsed) * 1000 / frequency + 1;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(restMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace rt
