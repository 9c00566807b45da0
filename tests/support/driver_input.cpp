#include "tests/support/driver_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/runtime/clock.h"
#include "tests/support/driver_internal.h"

namespace driver {

namespace {

// A button event that carries its place: the cursor is moved there by the
// same input. Under Wine's virtual desktop a button event alone can land
// where the cursor was before the last SetCursorPos (a late motion from the
// X server moves it back), so a click meant for one button reached the one
// clicked before it.
INPUT MouseAt(POINT p, DWORD buttonFlags) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((p.x * 65535) / std::max(width - 1, 1));
  in.mi.dy = static_cast<LONG>((p.y * 65535) / std::max(height - 1, 1));
  in.mi.dwFlags = buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return in;
}

void SendMouseAt(POINT p, DWORD buttonFlags) {
  INPUT in = MouseAt(p, buttonFlags);
  SendInput(1, &in, sizeof in);
}

void SendKey(int vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(vk);
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

}  // namespace

bool MoveCursor(POINT p) {
  for (int i = 0; i < 100; ++i) {
    SetCursorPos(p.x, p.y);
    Sleep(10);
    POINT now{};
    GetCursorPos(&now);
    if (now.x == p.x && now.y == p.y) return true;
  }
  return false;
}

void ClickAt(POINT p, bool right) {
  // Two clicks close together in place and time make a double click, which a
  // list box takes for no new choice: a second click at the same spot waits
  // out the double-click time, as a player's next single click would.
  static POINT lastPoint{-10000, -10000};
  static int64_t lastTime = 0;
  const int dx = GetSystemMetrics(SM_CXDOUBLECLK), dy = GetSystemMetrics(SM_CYDOUBLECLK);
  const double since = rt::CounterMs(rt::CounterNow() - lastTime);
  if (std::abs(p.x - lastPoint.x) <= dx && std::abs(p.y - lastPoint.y) <= dy && since <= GetDoubleClickTime()) {
    Sleep(static_cast<DWORD>(GetDoubleClickTime() - since) + 50);
  }
  MoveCursor(p);
  Sleep(30);
  SendMouseAt(p, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  Sleep(30);
  SendMouseAt(p, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  lastPoint = p;
  lastTime = rt::CounterNow();
  Sleep(50);
}

namespace detail {

void ClickPointsAtOnce(const std::vector<POINT>& points) {
  if (points.empty()) return;
  MoveCursor(points.front());
  Sleep(30);
  std::vector<INPUT> inputs;
  for (const POINT& p : points) {
    inputs.insert(inputs.end(), {MouseAt(p, 0), MouseAt(p, MOUSEEVENTF_LEFTDOWN), MouseAt(p, MOUSEEVENTF_LEFTUP)});
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(50);
}

}  // namespace detail

void KeyDown(int virtualKey) { SendKey(virtualKey, false); }
void KeyUp(int virtualKey) { SendKey(virtualKey, true); }

void TapKey(int virtualKey, int holdMs) {
  KeyDown(virtualKey);
  Sleep(static_cast<DWORD>(holdMs));
  KeyUp(virtualKey);
}

}  // namespace driver
