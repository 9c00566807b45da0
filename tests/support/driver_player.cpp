#include "tests/support/driver_player.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gbk.h"
#include "tests/support/driver_controls.h"
#include "tests/support/driver_input.h"
#include "tests/support/driver_internal.h"
#include "tests/support/driver_process.h"
#include "tests/support/driver_waits.h"

namespace driver {

void ClickControl(HWND window, std::string_view name) {
  if (HWND c = FindControl(window, name)) ClickAt(CentreOf(c));
}

bool Activate(HWND main) {
  if (GetForegroundWindow() == main) return true;
  SetForegroundWindow(main);
  return driver::WaitUntil([main] { return GetForegroundWindow() == main; }, 3000) && driver::WaitForIdle(main);
}

bool ShowPage(HWND main, std::string_view button) {
  // Wine's virtual desktop now and then loses a click on a loaded machine;
  // a page button that did not take its selected look is clicked again, as
  // a player would.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Activate(main);
    driver::ClickControl(main, button);
    if (driver::WaitUntil([&] { return driver::HasSelectedLook(main, button); }, 4000)) return driver::WaitForIdle(main);
  }
  return false;
}

bool ClickControlUntil(HWND window, std::string_view name, const std::function<bool()>& done, int attempts,
                       int timeoutMs) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    ClickControl(window, name);
    if (WaitUntil(done, timeoutMs)) return true;
  }
  return false;
}

void ClickControlRapidly(HWND window, std::string_view name, int times) {
  HWND c = FindControl(window, name);
  if (!c || times <= 0) return;
  RECT r{};
  GetWindowRect(c, &r);
  std::vector<POINT> points;
  for (int i = 0; i < times; ++i) {
    points.push_back({r.left + 3 + (r.right - r.left - 6) * i / std::max(times - 1, 1), (r.top + r.bottom) / 2});
  }
  detail::ClickPointsAtOnce(points);
}

void ClickControlsInTurn(HWND window, std::span<const std::string_view> names) {
  // Each click on a control lands a few pixels from the last one there, so
  // that two on one control are never one double click.
  std::map<HWND, int> clicksOn;
  std::vector<POINT> points;
  for (std::string_view name : names) {
    HWND c = FindControl(window, name);
    if (!c) continue;
    RECT r{};
    GetWindowRect(c, &r);
    const int n = clicksOn[c]++;
    points.push_back({r.left + 3 + (n * 7) % std::max<int>(r.right - r.left - 6, 1), (r.top + r.bottom) / 2});
  }
  detail::ClickPointsAtOnce(points);
}

void PressControl(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  if (!c) return;
  const POINT centre = CentreOf(c);
  if (IsWindowVisible(c) && IsWindowEnabled(c) && WindowFromPoint(centre) == c) {
    ClickAt(centre);
  } else {
    PostMessageW(c, BM_CLICK, 0, 0);
  }
}

void SetControlText(HWND window, std::string_view name, std::string_view gbk) {
  HWND c = FindControl(window, name);
  if (!c) return;
  const std::wstring text = GbkToWide(gbk);
  SendMessageW(c, EM_SETSEL, 0, -1);
  SendMessageW(c, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}


void ClickCloseButton(HWND window) {
  // The kit draws the button 6-40 pixels from the right edge, in the 36
  // pixels high strip.
  RECT r{};
  GetWindowRect(window, &r);
  ClickAt(POINT{r.right - 23, r.top + 18});
}

int ClickUntilEnded(const KeldraProcess& keldra, HWND main, const std::function<void()>& click) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (IsWindow(main) && GetForegroundWindow() != main) {
      SetForegroundWindow(main);
      WaitUntil([main] { return GetForegroundWindow() == main; }, 2000);
    }
    click();
    if (int code = keldra.WaitForExit(8000); code != -1) return code;
  }
  return keldra.WaitForExit();
}

int CloseWithCloseButton(const KeldraProcess& keldra, HWND main) {
  return ClickUntilEnded(keldra, main, [main] { ClickCloseButton(main); });
}

void ClickListItem(HWND window, std::string_view list, int index) {
  HWND c = FindControl(window, list);
  if (!c) return;
  // Scroll the item into view first, then click the middle of its row.
  SendMessageW(c, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index - 1, 0)), 0);
  const int top = static_cast<int>(SendMessageW(c, LB_GETTOPINDEX, 0, 0));
  const int height = static_cast<int>(SendMessageW(c, LB_GETITEMHEIGHT, 0, 0));
  POINT p{6, (index - 1 - top) * height + height / 2};
  ClientToScreen(c, &p);
  ClickAt(p);
}

}  // namespace driver
