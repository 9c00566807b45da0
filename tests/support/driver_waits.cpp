#include "tests/support/driver_waits.h"

#include <cstdint>

#include "platform/runtime/clock.h"

namespace driver {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs) {
  const int64_t start = rt::CounterNow();
  for (;;) {
    if (done()) return true;
    if (rt::CounterMs(rt::CounterNow() - start) > timeoutMs) return false;
    Sleep(static_cast<DWORD>(stepMs));
  }
}

bool WaitForIdle(HWND window, int timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &result) != 0;
}

bool WaitUntilGone(HWND window, int timeoutMs) {
  return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

}  // namespace driver
