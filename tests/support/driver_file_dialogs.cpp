#include "tests/support/driver_file_dialogs.h"

#include <cwchar>

#include "platform/gbk.h"
#include "tests/support/driver_boxes.h"
#include "tests/support/driver_waits.h"

namespace driver {

namespace {

// The file-name box of a common dialog: the edit edt1 of the old style, or
// the edit inside the combo box cmb13 (Windows' newer style and Wine's, where
// the edit bears the combo's id), at any depth.
struct FileNameSearch {
  HWND found;
};

BOOL CALLBACK FindFileNameEdit(HWND hwnd, LPARAM lp) {
  const int id = GetDlgCtrlID(hwnd);
  if (id != 0x480 /* edt1 */ && id != 0x47C /* cmb13 */) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (_wcsicmp(cls, L"Edit") != 0) return TRUE;
  reinterpret_cast<FileNameSearch*>(lp)->found = hwnd;
  return FALSE;
}

HWND FileNameBox(HWND dialog) {
  FileNameSearch s{nullptr};
  EnumChildWindows(dialog, FindFileNameEdit, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

}  // namespace

std::wstring FileDialogFileName(HWND dialog) {
  HWND box = FileNameBox(dialog);
  if (!box) return {};
  wchar_t text[32768] = {};
  SendMessageW(box, WM_GETTEXT, 32768, reinterpret_cast<LPARAM>(text));
  return text;
}

bool AnswerFileDialog(HWND dialog, const std::wstring& path) {
  HWND box = FileNameBox(dialog);
  if (!box) return false;
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PressDialogButton(dialog, IDOK);
  return true;
}

bool CompleteFileDialog(HWND dialog, const std::wstring& path, DWORD pid, int timeoutMs) {
  if (!AnswerFileDialog(dialog, path)) return false;
  wchar_t title[256] = {};
  GetWindowTextW(dialog, title, 256);
  const std::string gbkTitle = WideToGbk(title);
  WaitUntil(
      [&] {
        if (!IsWindowVisible(dialog)) return true;
        for (HWND ask : MessageBoxes(gbkTitle, pid)) {
          if (ask != dialog) PressDialogButton(ask, IDYES);
        }
        return false;
      },
      timeoutMs, 50);
  return WaitUntilGone(dialog, 1000);
}

}  // namespace driver
