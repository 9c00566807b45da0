// Sleeping, and waiting while the calling thread's messages are dispatched.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace rt {

// A WM_QUIT is kept rather than posted again at once: posted here, it would
// only be read again by the same loop.
std::optional<int> DispatchPendingMessages() {
  std::optional<int> quit;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return quit;
}

void SleepMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

void ProcessEvents() {
  if (std::optional<int> quit = DispatchPendingMessages()) PostQuitMessage(*quit);
}

void DelayWithEvents(int milliseconds) {
  if (milliseconds <= 0) return;
  const long long frequency = CounterFrequency();
  const long long start = CounterNow();
  // "More than" the time asked: the wait ends on the first check after it.
  const long long span = static_cast<long long>(milliseconds) * frequency / 1000;
  std::optional<int> quit;
  for (;;) {
    if (std::optional<int> code = DispatchPendingMessages()) quit = code;
    long long elapsed = CounterNow() - start;
    if (elapsed > span) break;
    // Sleep until a message comes or the rest of the time is up; at least
    // 1 ms, so the loop never spins.
    long long restMs = (span - elapsed) * 1000 / frequency + 1;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(restMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  // A quit that came during the wait belongs to the loop we run inside.
  if (quit) PostQuitMessage(*quit);
}

}  // namespace rt
