// The numbers behind key presses, clicks and delays: press modes, click
// kinds and delay units, with no system call, so they can be checked anywhere.
#pragma once
#include <cstdint>

// Second argument of PressKey / SendKeyPress. Any other n holds n ms and then
// waits n ms (n <= 0: no waits); 0 means the default hold.
inline constexpr int KeyPressDefaultHold = 50;  // what mode 0 becomes
inline constexpr int KeyDownOnly = 3;
inline constexpr int KeyUpOnly = 4;

// Third argument of ClickMouse.
enum MouseClickKind : int {
  LeftClick = 1,  // also 0
  RightClick = 2,
  LeftDown = 3,  // the left button is pressed and left down
};

// mouse_event flags of a click kind (LEFTDOWN 2, LEFTUP 4, RIGHTDOWN 8,
// RIGHTUP 16), or 0 for a kind that does nothing at all.
constexpr uint32_t MouseClickFlags(int kind) {
  switch (kind) {
    case 0:
    case LeftClick: return 0x0002u | 0x0004u;
    case RightClick: return 0x0008u | 0x0010u;
    case LeftDown: return 0x0002u;
    default: return 0;
  }
}

// Second argument of PreciseDelay.
inline constexpr int DelayUnitMicroseconds = 1;

// Milliseconds per unit: 0 ms, 2 s, 3 min, 4 h, 5 days; any other value
// (unit 1 aside) is its own multiplier.
constexpr double DelayUnitMultiplier(int unit) {
  switch (unit) {
    case 0: return 1;
    case 2: return 1000;
    case 3: return 60000;
    case 4: return 3600000;
    case 5: return 86400000;
    default: return unit;
  }
}

// The waitable timer's due time for a delay, in 100-ns steps: negative for a
// wait from now; positive (a negative unit) is an absolute time long past.
// Products beyond the signed 64-bit range saturate instead of overflowing.
int64_t DelayDueTime(int amount, int unit);
