// Real mouse and key input from this process, as the system delivers a
// player's.
#pragma once
#include <windows.h>

namespace driver {

// Puts the cursor at `p`, repeating until GetCursorPos agrees (in a Wine
// virtual desktop the first SetCursorPos of a new process can be ignored).
bool MoveCursor(POINT p);
// A real click at `p`: the cursor is put there, then the button goes down and
// up through SendInput.
void ClickAt(POINT p, bool right = false);

// Real key input from this process: one press (down, `holdMs`, up), or the
// halves.
void TapKey(int virtualKey, int holdMs = 30);
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);

}  // namespace driver
