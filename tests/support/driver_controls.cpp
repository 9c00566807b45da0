#include "tests/support/driver_controls.h"

#include <algorithm>

#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "shell/main_window_layout.h"
#include "tests/support/driver_internal.h"

namespace driver {

namespace detail {

namespace {

struct TitleSearch {
  DWORD pid;
  std::wstring title;
  std::wstring className;
  HWND found;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<TitleSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (s->pid && pid != s->pid) return TRUE;
  if (!IsWindowVisible(hwnd)) return TRUE;
  wchar_t buf[256] = {};
  if (!s->className.empty()) {
    GetClassNameW(hwnd, buf, 256);
    if (s->className != buf) return TRUE;
  }
  GetWindowTextW(hwnd, buf, 256);
  if (s->title != buf) return TRUE;
  s->found = hwnd;
  return FALSE;
}

}  // namespace

HWND FindTop(DWORD pid, std::wstring_view title, std::wstring_view className) {
  TitleSearch s{pid, std::wstring(title), std::wstring(className), nullptr};
  EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

}  // namespace detail

namespace {

struct IdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindChildById(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<IdSearch*>(lp);
  if (GetDlgCtrlID(hwnd) == s->id) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

const kit::WindowSpec& MainLayout() {
  static const kit::WindowSpec layout = MainWindowLayout();
  return layout;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::map<int, HWND>*>(lp)->emplace(GetDlgCtrlID(hwnd), hwnd);
  return TRUE;
}

}  // namespace

HWND FindControl(HWND window, std::string_view name) { return FindControl(window, MainLayout(), name); }

HWND FindControl(HWND window, const kit::WindowSpec& layout, std::string_view name) {
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    if (layout.controls[i].name != name) continue;
    IdSearch s{kit::kFirstControlId + static_cast<int>(i), nullptr};
    EnumChildWindows(window, FindChildById, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  return nullptr;
}

std::map<std::string, HWND> ControlWindows(HWND window) {
  std::map<int, HWND> byId;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&byId));
  std::map<std::string, HWND> byName;
  const kit::WindowSpec& layout = MainLayout();
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    auto found = byId.find(kit::kFirstControlId + static_cast<int>(i));
    if (found != byId.end()) byName.emplace(layout.controls[i].name, found->second);
  }
  return byName;
}

bool IsShown(HWND control) { return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

bool IsShown(HWND window, std::string_view name) { return IsShown(FindControl(window, name)); }

bool IsEnabledControl(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c && IsWindowEnabled(c);
}

bool HasSelectedLook(HWND control) { return control && GetPropW(control, kit::kSelectedLookProperty) != nullptr; }

bool HasSelectedLook(HWND window, std::string_view name) { return HasSelectedLook(FindControl(window, name)); }

RECT ScreenRectOf(HWND window, std::string_view name) {
  RECT r{};
  if (HWND c = FindControl(window, name)) GetWindowRect(c, &r);
  return r;
}

std::string WindowTextGbk(HWND hwnd) {
  // Asked of the window itself: GetWindowText gives another process only the
  // caption kept by the system, which an edit box does not update as its
  // text changes.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           5000, &got)) {
    return {};
  }
  text.resize(std::min<size_t>(static_cast<size_t>(got), static_cast<size_t>(length)));
  return WideToGbk(text);
}

std::string ControlText(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c ? WindowTextGbk(c) : std::string();
}

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool IsChecked(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c && SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int ListCount(HWND window, std::string_view list) {
  HWND c = FindControl(window, list);
  return c ? static_cast<int>(SendMessageW(c, LB_GETCOUNT, 0, 0)) : 0;
}

std::string ListItemText(HWND window, std::string_view list, int index) {
  HWND c = FindControl(window, list);
  if (!c) return {};
  LRESULT n = SendMessageW(c, LB_GETTEXTLEN, static_cast<WPARAM>(index - 1), 0);
  if (n == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  n = SendMessageW(c, LB_GETTEXT, static_cast<WPARAM>(index - 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
  return WideToGbk(text);
}

int ListCurrentIndex(HWND window, std::string_view list) {
  HWND c = FindControl(window, list);
  if (!c) return 0;
  LRESULT sel = SendMessageW(c, LB_GETCURSEL, 0, 0);
  return sel == LB_ERR ? 0 : static_cast<int>(sel) + 1;
}

int PictureFrameCount(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  DWORD_PTR result = 0;
  if (!c || !SendMessageTimeoutW(c, kit::kPictureQueryMessage, 0, 0, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  return static_cast<int>(result);
}

int PictureCurrentFrame(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  DWORD_PTR result = 0;
  if (!c || !SendMessageTimeoutW(c, kit::kPictureQueryMessage, 1, 0, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  return static_cast<int>(result);
}

}  // namespace driver
