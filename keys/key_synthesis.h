// Synthetic key presses and mouse clicks: the keys of the combos and scripts.
// Keys go to the window with the keyboard focus, clicks to the window under
// the cursor. Nothing is kept between calls and nothing reports failure; the
// routines run on the calling thread (a hotkey's own thread in the program).
#pragma once
#include <windows.h>

#include <optional>

#include "keys/synthesis_tables.h"

// One press through keybd_event: down, hold `mode` ms, up, wait `mode` ms
// (mode 0: 50 ms; KeyDownOnly / KeyUpOnly: that one event, no wait).
// `extended` given: non-zero sets the extended-key flag on both events;
// omitted: set exactly when IsExtendedKey says so.
void PressKey(int virtualKey, int mode = 0, std::optional<int> extended = std::nullopt);

// The same press through SendInput, one keyboard INPUT record per event.
void SendKeyPress(int virtualKey, int mode = 0, std::optional<int> extended = std::nullopt);

// True when the key produces no character (VirtualKeyToChar gives 0).
bool IsExtendedKey(int virtualKey);

// The key's character (MAPVK_VK_TO_CHAR), capitals A-Z lowered to a-z.
int VirtualKeyToChar(int virtualKey);

// One click at (x, y) in screen pixels, the cursor put back afterwards.
// Neither given: where the cursor is; one given: the other counts as 0.
// kind: MouseClickKind (0 is a left click); any other kind does nothing.
void ClickMouse(std::optional<int> x = std::nullopt, std::optional<int> y = std::nullopt, int kind = 0);

// The cursor position, or {0, 0} when it cannot be read.
POINT GetCursorPoint();

// Puts the cursor at (x, y): relative to the window's client origin when a
// window is given, else in screen pixels.
void MoveCursorTo(HWND window, int x, int y);
void MoveCursorTo(int x, int y);
