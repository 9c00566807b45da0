// The three commands a combo script can call, "延时" (wait), "鼠标" (click)
// and "按键" (key press), over the input seam (keys/input_actions.h): the
// program plays them on the system, a test into a recorder. Nothing here
// makes a system call, so the argument rules can be tested and fuzzed on the
// host.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "keys/input_actions.h"

// The wait of "延时": the run time's text-to-number rule (full-width digits
// count, atof's prefix, 0 for none), truncated toward zero to 64 bits, of
// which the low 32, read as signed, are the milliseconds. A number beyond 64
// bits (or an infinity) truncates to the "integer indefinite" value that x86
// conversions give, 0x8000000000000000, whose low 32 bits are 0.
int32_t DelayMilliseconds(std::string_view text);

// ASCII "a"-"z" made "A"-"Z"; double-byte characters and every other byte
// stay as they are.
std::string UpperAscii(std::string_view text);

// The key code of a one-character text " " (32) to "~" (126): its character
// code, used as a virtual-key code. 0 for every other text (empty, longer,
// double-byte).
int32_t CharToKeyCode(std::string_view text);

// "延时": sleeps DelayMilliseconds(text) on the running thread (a negative
// count sleeps 0 ms).
void DelayCommand(InputActions& input, std::string_view text);
// "鼠标": exactly "左键" clicks left, exactly "右键" clicks right, at the
// cursor; any other text (blanks around the word included) clicks nothing.
void MouseCommand(InputActions& input, std::string_view text);
// "按键": presses CharToKeyCode(UpperAscii(text)) through SendInput; a code
// of 0 is sent all the same.
void KeyCommand(InputActions& input, std::string_view text);
