// What the kit's tests share: real windows, real input, message pumping with
// generous limits, and pictures made on the spot.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/gbk_literal.h"

namespace kittest {

// Pumps this thread's messages until `done` gives true or `limitMs` passed;
// gives `done`'s last answer. The limits are generous: other programs load
// the machine at the same time.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 8000);
void PumpFor(int ms);

// A layout with the given controls, at a place where nothing else lies.
kit::WindowSpec MakeSpec(std::vector<kit::ControlSpec> controls, std::string title = "测试窗口"_gbk, int x = 120,
                         int y = 90, int w = 520, int h = 400);

// Loads the window as the program loads its windows (rt::LoadWindow, not
// modal): shown in front, the windows of the controls seen made, and waits
// until it is painted. A control out of sight has no window until a test
// brings it into sight, as the player would (its frame shown ...).
kit::Window* ShowWindowFromSpec(const kit::WindowSpec& layout,
                                const std::function<void(kit::Window&)>& onCreated = nullptr);
// Destroys a window (if still there) and pumps until it is gone.
void Destroy(kit::Window* window);

// Real input, as the player makes it.
POINT CentreOf(HWND hwnd);                 // screen coordinates
void ClickAt(POINT screen);                // left button down and up there
void ClickOn(HWND hwnd);                   // at the window's centre
// The cursor moved to `screen`, then the mouse buttons of `flags`
// (MOUSEEVENTF_LEFTDOWN ..., 0 for none) pressed or let go there.
void MouseAt(POINT screen, DWORD flags);
void PressKey(WORD vk);                    // down and up
void PressKeyWith(WORD modifier, WORD vk);  // modifier held around the key
// Brings the window in front and puts the keyboard focus on `control`.
bool Focus(HWND top, HWND control);

// Waits (without pumping) for a top-level window of that class and caption.
HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, int limitMs = 8000);
// The colour of a client pixel as shown on the screen.
COLORREF PixelAt(HWND hwnd, int x, int y);
// Every client pixel of a window, as shown, row by row (0x00RRGGBB).
std::vector<uint32_t> ClientPixels(HWND hwnd);

// Pictures. A still picture of one colour encoded by GDI+ ("image/png",
// "image/jpeg", "image/gif"); an animated GIF of `frames` frames, each of its
// own colour, each shown for `delayHundredths` hundredths of a second.
std::vector<uint8_t> EncodeStill(const wchar_t* mimeType, COLORREF colour, int width = 12, int height = 8);
std::vector<uint8_t> MakeAnimatedGif(int frames, int delayHundredths);

std::wstring TextOf(HWND hwnd);  // GetWindowTextW

// A Win32 thread running `body`; the caller waits on the handle and closes it.
HANDLE StartThread(std::function<void()> body);

}  // namespace kittest
