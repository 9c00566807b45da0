#include "tests/support/driver_boxes.h"

#include <cstdint>

#include "platform/gbk.h"
#include "platform/runtime/clock.h"
#include "tests/support/driver_controls.h"
#include "tests/support/driver_internal.h"
#include "tests/support/driver_waits.h"

namespace driver {

HWND WaitForMessageBox(std::string_view title, DWORD pid, int timeoutMs) {
  const std::wstring wide = GbkToWide(title);
  HWND found = nullptr;
  WaitUntil([&] { return (found = detail::FindTop(pid, wide, L"#32770")) != nullptr; }, timeoutMs);
  return found;
}

namespace {

struct AllSearch {
  DWORD pid;
  std::wstring title;
  std::vector<HWND> found;
  bool anyTitle = false;
};

BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<AllSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t buf[256] = {};
  if ((s->pid && pid != s->pid) || !IsWindowVisible(hwnd)) return TRUE;
  GetClassNameW(hwnd, buf, 256);
  if (std::wstring(buf) != L"#32770") return TRUE;
  GetWindowTextW(hwnd, buf, 256);
  if (s->anyTitle || s->title == buf) s->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> MessageBoxes(std::string_view title, DWORD pid) {
  AllSearch s{pid, GbkToWide(title), {}};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::vector<HWND> DialogsOf(DWORD pid) {
  AllSearch s{pid, {}, {}, true};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool MessageBoxShown(std::string_view title, DWORD pid) { return detail::FindTop(pid, GbkToWide(title), L"#32770"); }

std::string MessageBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? WindowTextGbk(text) : std::string();
}

void PressOk(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  if (!ok) ok = GetDlgItem(box, IDCANCEL);  // a box whose only button is OK may number it so
  SendMessageW(ok, BM_CLICK, 0, 0);
}

bool AnswerMessageBox(HWND box, int timeoutMs) {
  int64_t lastPress = 0;
  return WaitUntil(
      [&] {
        if (!IsWindow(box)) return true;
        if (lastPress == 0 || rt::CounterMs(rt::CounterNow() - lastPress) > 250) {
          PressOk(box);
          lastPress = rt::CounterNow();
        }
        return !IsWindow(box);
      },
      timeoutMs);
}

void PressDialogButton(HWND dialog, int id) {
  if (HWND button = GetDlgItem(dialog, id)) PostMessageW(button, BM_CLICK, 0, 0);
}

}  // namespace driver
