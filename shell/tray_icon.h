// The tray icon of the main window: one icon in the taskbar's notification
// area with a tip and balloon tips, added again when the shell re-creates the
// taskbar and removed when the window is destroyed. The module subclasses the
// window to see those two events. Everything here runs on the UI thread.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The tray record: the narrow layout with the balloon members and without
// the GUID and balloon-icon members, of the architecture being built (504
// bytes on x64, 488 on x86), its texts GBK. It is kept in a whole
// NOTIFYICONDATAA so the text members have their full widths. The shell is
// given it in the same layout's wide form, its texts converted from GBK by
// the program, whatever the system's code page.
using TrayIconRecord = NOTIFYICONDATAA;
inline constexpr DWORD kTrayRecordSize = NOTIFYICONDATAA_V2_SIZE;
static_assert(kTrayRecordSize == (sizeof(void*) == 8 ? 504 : 488));

// The message the shell sends for mouse events on the icon.
inline constexpr UINT TrayCallbackMessage = 123456;
// Called with the mouse message the shell reports; its result is ignored.
using TrayRoutine = void (*)(int32_t mouseMessage);

// The module's program-wide state (see shell/globals.cpp for its place).
HWND TrayWindowHandle();
WNDPROC TrayPreviousWindowProc();  // null: the icon is not installed
TrayRoutine TrayUserRoutine();
const TrayIconRecord* TrayRecord();  // null before construction and after the tear-down
UINT TaskbarCreatedMessage();        // 0 until InitTrayModule
// Construction and tear-down of the tray record.
void ConstructTrayRecord();
void DestroyTrayRecord();

// The module initialiser: registers "TaskbarCreated"; once, before the main
// window exists.
void InitTrayModule();

// Lets the shell's "TaskbarCreated" through to `window` when the program
// runs elevated (the system's message filter keeps it from an elevated
// window otherwise); AddTrayIcon does it for the window it subclasses.
// Whether the system took it.
bool AllowTaskbarCreated(HWND window);

// Adds the icon for `window` and subclasses it. When the icon is installed
// already, only changes the icon (given bytes) and the tip (given text).
// Without icon bytes, or with bytes that make no icon, the icon is the
// window's own small icon.
void AddTrayIcon(HWND window, std::span<const uint8_t> iconBytes = {},
                 std::optional<std::string_view> tip = std::nullopt, TrayRoutine routine = nullptr);
// A new icon from ICO bytes; false, changing nothing, when they make none.
bool SetTrayIconImage(std::span<const uint8_t> iconBytes);
// An icon from entry `index` of ICO bytes, with that entry's width and height
// as its directory states them; 0 when the bytes are short or malformed.
// Never reads outside the bytes.
HICON IconFromIcoBytes(std::span<const uint8_t> iconBytes, int index = 0, int* width = nullptr, int* height = nullptr);
// Texts are GBK, cut to the record's widths: tip 127 bytes, balloon title
// 63, balloon text 255. Flag results are what the shell answered.
bool SetTrayTip(std::string_view tip);
bool ShowTrayBalloon(std::string_view title, std::string_view text, int32_t iconFlags);
// Puts the window's own procedure back and removes the icon.
bool RemoveTrayIcon();

LRESULT TrayWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrayWindowProcEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CallTrayUserRoutine(TrayRoutine routine, int32_t value);
