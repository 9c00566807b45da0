// Waiting for what another process does, with a limit.
#pragma once
#include <windows.h>

#include <functional>

namespace driver {

// Polls `done` every `stepMs` until it is true or `timeoutMs` have passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs = 20);
// Waits until the thread of `window` has finished what it was doing: a
// message sent to the window is handled only between two of its handlers.
// False when it did not answer within the time.
bool WaitForIdle(HWND window, int timeoutMs = 10000);
// Whether the window is gone within the time.
bool WaitUntilGone(HWND window, int timeoutMs = 10000);

}  // namespace driver
