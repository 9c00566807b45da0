#include "shell/tray_icon.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gbk.h"
#include "shell/ico_file.h"
#include "shell/trace.h"
#include "shell/tray_text.h"
#include "platform/runtime/unique_handle.h"

namespace {

constexpr UINT kTrayIconId = 1;
constexpr UINT kIconAndTip = NIF_MESSAGE | NIF_ICON | NIF_TIP;  // 7: adding, a new tip, a new icon

HWND trayWindow = nullptr;
WNDPROC previousProc = nullptr;
TrayRoutine userRoutine = nullptr;
std::unique_ptr<TrayIconRecord> record;
UINT taskbarCreated = 0;
// The icon made from ICO bytes, if the record holds one: ours to destroy once
// the shell has been given another. The window's own icon is the kit's.
rt::UniqueIcon madeIcon;

void ForgetMadeIcon(HICON keep) {
  if (madeIcon.Get() != keep) madeIcon.Reset(keep);
}

// Copies a GBK text of the record into a wide member. A text cut to its
// member's width in bytes always fits the same width in UTF-16 units (each
// GBK character is one unit); the cut here only guards the bound.
template <size_t N, size_t M>
void CopyWide(wchar_t (&to)[N], const char (&gbk)[M]) {
  const std::wstring wide = GbkToWide(std::string_view(gbk, strnlen(gbk, M)));
  const size_t length = std::min(wide.size(), N - 1);
  std::copy_n(wide.data(), length, to);
  to[length] = L'\0';
}

// The shell is given the record in its wide form, its texts converted from
// GBK by the program: the narrow call would convert them with the system's
// code page, which turns Chinese into "?" on a Windows that is not Chinese.
bool Notify(DWORD what) {
  if (!record) return false;
  NOTIFYICONDATAW wide{};
  wide.cbSize = NOTIFYICONDATAW_V2_SIZE;  // the same members as the record's
  wide.hWnd = record->hWnd;
  wide.uID = record->uID;
  wide.uFlags = record->uFlags;
  wide.uCallbackMessage = record->uCallbackMessage;
  wide.hIcon = record->hIcon;
  CopyWide(wide.szTip, record->szTip);
  wide.dwState = record->dwState;
  wide.dwStateMask = record->dwStateMask;
  CopyWide(wide.szInfo, record->szInfo);
  wide.uTimeout = record->uTimeout;
  CopyWide(wide.szInfoTitle, record->szInfoTitle);
  wide.dwInfoFlags = record->dwInfoFlags;
  return Shell_NotifyIconW(what, &wide) != FALSE;
}

}  // namespace

HWND TrayWindowHandle() { return trayWindow; }
WNDPROC TrayPreviousWindowProc() { return previousProc; }
TrayRoutine TrayUserRoutine() { return userRoutine; }
const TrayIconRecord* TrayRecord() { return record.get(); }
UINT TaskbarCreatedMessage() { return taskbarCreated; }

void ConstructTrayRecord() { record = std::make_unique<TrayIconRecord>(); }  // every byte zero

void DestroyTrayRecord() {
  // The program can end (退出辅助) while the main window still exists. The
  // icon goes now, while the record is there to name it: otherwise the shell
  // would keep a dead icon, and the window's later destruction would reach
  // for a record that is gone.
  if (previousProc) RemoveTrayIcon();
  ForgetMadeIcon(nullptr);
  record.reset();
}

void InitTrayModule() {
  Trace("InitTrayModule");
  taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
}

bool AllowTaskbarCreated(HWND window) {
  if (taskbarCreated == 0 || !window) return false;
  return ChangeWindowMessageFilterEx(window, taskbarCreated, MSGFLT_ALLOW, nullptr) != FALSE;
}

void AddTrayIcon(HWND window, std::span<const uint8_t> iconBytes, std::optional<std::string_view> tip,
                 TrayRoutine routine) {
  trayWindow = window;
  if (previousProc) {
    if (!iconBytes.empty()) SetTrayIconImage(iconBytes);
    if (tip) SetTrayTip(*tip);
    return;
  }
  if (!record) return;
  // The kit's windows are Unicode windows: the wide calls keep them so.
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(trayWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrayWindowProcEntry)));
  // Players are told to run the program as administrator; an elevated
  // window gets Explorer's "TaskbarCreated" only when it lets the message
  // through, and without it the icon would not come back after a restart
  // of Explorer.
  AllowTaskbarCreated(trayWindow);
  if (routine) userRoutine = routine;
  HICON icon = iconBytes.empty() ? nullptr : IconFromIcoBytes(iconBytes, 0);
  ForgetMadeIcon(icon);
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(trayWindow, WM_GETICON, ICON_SMALL, 0));
  record->cbSize = kTrayRecordSize;
  record->hWnd = trayWindow;
  record->uID = kTrayIconId;
  record->uFlags = kIconAndTip;
  record->uCallbackMessage = TrayCallbackMessage;
  record->hIcon = icon;
  CopyTextCut(record->szTip, tip.value_or(""));
  Notify(NIM_ADD);
}

bool SetTrayIconImage(std::span<const uint8_t> iconBytes) {
  rt::UniqueIcon icon(IconFromIcoBytes(iconBytes, 0));
  if (!icon || !record) return false;
  record->uFlags = kIconAndTip;
  record->hIcon = icon.Get();
  bool shown = Notify(NIM_MODIFY);
  ForgetMadeIcon(icon.Release());
  return shown;
}

HICON IconFromIcoBytes(std::span<const uint8_t> iconBytes, int index, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  std::optional<IcoImage> image = FindIcoImage(iconBytes, index);
  if (!image) return nullptr;
  if (width) *width = image->width;
  if (height) *height = image->height;
  // The system only reads the bytes it is given; FindIcoImage made sure they
  // hold what the image's header says they hold.
  return CreateIconFromResource(const_cast<PBYTE>(iconBytes.data() + image->offset),
                                static_cast<DWORD>(image->size), TRUE, 0x00030000);
}

bool SetTrayTip(std::string_view tip) {
  if (!record) return false;
  record->uFlags = kIconAndTip;
  CopyTextCut(record->szTip, tip);
  return Notify(NIM_MODIFY);
}

bool ShowTrayBalloon(std::string_view title, std::string_view text, int32_t iconFlags) {
  if (!record) return false;
  record->uFlags = NIF_INFO;
  CopyTextCut(record->szInfoTitle, title);
  CopyTextCut(record->szInfo, text);
  record->dwInfoFlags = static_cast<DWORD>(iconFlags);
  return Notify(NIM_MODIFY);  // uTimeout stays 0: the shell's own display time
}

bool RemoveTrayIcon() {
  if (trayWindow && previousProc)
    SetWindowLongPtrW(trayWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
  previousProc = nullptr;
  return Notify(NIM_DELETE);
}

LRESULT TrayWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC own = previousProc;
  auto passOn = [&] {
    return own ? CallWindowProcW(own, hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
  };
  if (message == WM_DESTROY) {
    RemoveTrayIcon();
    return passOn();  // to the window's own procedure, which is back in place
  }
  if (message == TrayCallbackMessage) {
    if (!userRoutine) return passOn();
    CallTrayUserRoutine(userRoutine, static_cast<int32_t>(lParam));
    return 0;
  }
  // TaskbarCreatedMessage is 0 (WM_NULL) until the module is initialised.
  if (taskbarCreated != 0 && message == taskbarCreated && record) {
    // The shell restarted and lost its icons: the same icon, tip and
    // callback come back, but no balloon is shown again.
    record->uFlags = kIconAndTip;
    Notify(NIM_ADD);
  }
  return passOn();
}

LRESULT CALLBACK TrayWindowProcEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return TrayWindowProc(hwnd, message, wParam, lParam);
}

void CallTrayUserRoutine(TrayRoutine routine, int32_t value) {
  if (routine) routine(value);
}
