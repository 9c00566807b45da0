#include "keys/key_synthesis.h"

#include "keys/precise_delay.h"
#include "platform/runtime/clock.h"

namespace {

struct KeyFlags {
  DWORD down, up;
};

KeyFlags FlagsFor(int virtualKey, std::optional<int> extended) {
  const bool ext = extended ? *extended != 0 : IsExtendedKey(virtualKey);
  const DWORD down = ext ? KEYEVENTF_EXTENDEDKEY : 0;
  return {down, down | KEYEVENTF_KEYUP};
}

// The press pattern both routines share; `send` emits one event.
template <typename Send>
void PlayPress(int mode, const KeyFlags& flags, Send send) {
  if (mode == 0) mode = KeyPressDefaultHold;
  if (mode == KeyDownOnly) {
    send(flags.down);
    return;
  }
  if (mode == KeyUpOnly) {
    send(flags.up);
    return;
  }
  // Each half is timed from just before its event is sent: delivering a key
  // takes the system a while (under Wine about a millisecond, as it waits
  // for the hooks), and that time belongs to the hold, not after it.
  int64_t start = rt::CounterNow();
  send(flags.down);
  if (mode > 0) PreciseDelayUntil(rt::CounterAfterMs(start, mode));
  start = rt::CounterNow();
  send(flags.up);
  if (mode > 0) PreciseDelayUntil(rt::CounterAfterMs(start, mode));
}

BYTE ScanCode(int virtualKey) {
  return static_cast<BYTE>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
}

}  // namespace

void PressKey(int virtualKey, int mode, std::optional<int> extended) {
  PlayPress(mode, FlagsFor(virtualKey, extended), [virtualKey](DWORD flags) {
    // The scan code is asked afresh for every event.
    keybd_event(static_cast<BYTE>(virtualKey), ScanCode(virtualKey), flags, 0);
  });
}

void SendKeyPress(int virtualKey, int mode, std::optional<int> extended) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtualKey);
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
  input.ki.dwExtraInfo = 0;
  PlayPress(mode, FlagsFor(virtualKey, extended), [&input](DWORD flags) {
    input.ki.dwFlags = flags;
    input.ki.time = GetTickCount();
    SendInput(1, &input, sizeof(INPUT));
  });
}

int VirtualKeyToChar(int virtualKey) {
  const int c = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR));
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

bool IsExtendedKey(int virtualKey) { return VirtualKeyToChar(virtualKey) == 0; }

POINT GetCursorPoint() {
  POINT p{};
  if (!GetCursorPos(&p)) p = POINT{0, 0};
  return p;
}

void MoveCursorTo(HWND window, int x, int y) {
  POINT origin{0, 0};
  if (window) ClientToScreen(window, &origin);
  SetCursorPos(origin.x + x, origin.y + y);
}

void MoveCursorTo(int x, int y) { MoveCursorTo(nullptr, x, y); }

void ClickMouse(std::optional<int> x, std::optional<int> y, int kind) {
  POINT target;
  if (!x && !y) {
    target = GetCursorPoint();
  } else {
    target = POINT{x.value_or(0), y.value_or(0)};
  }
  if (kind == 0) kind = LeftClick;
  const POINT saved = GetCursorPoint();
  const DWORD flags = MouseClickFlags(kind);
  if (flags == 0) return;
  MoveCursorTo(target.x, target.y);
  // No move flag: the coordinates move nothing and the click acts at the
  // cursor just placed.
  mouse_event(flags, static_cast<DWORD>(target.x), static_cast<DWORD>(target.y), 0, 0);
  MoveCursorTo(saved.x, saved.y);
}
