// Modality: the kit's message box and the disabling of the other windows
// that it and modal windows share.
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/gbk.h"
#include "platform/kit/kit_internal.h"

namespace kit {

namespace {

// How many boxes and modal windows hold each window disabled. A window
// appears here only while the kit keeps it disabled.
std::mutex& DisableLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::map<HWND, int>& DisableCounts() {
  static auto* counts = new std::map<HWND, int>;
  return *counts;
}

struct Candidates {
  HWND except;
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* c = reinterpret_cast<Candidates*>(param);
  if (hwnd == c->except || !IsWindowVisible(hwnd)) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == c->process) c->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> DisableOtherWindows(HWND except) {
  Candidates c{except, GetCurrentProcessId(), {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&c));
  std::vector<HWND> counted, toDisable;
  {
    std::lock_guard lock(DisableLock());
    auto& counts = DisableCounts();
    for (HWND hwnd : c.found) {
      auto it = counts.find(hwnd);
      if (it != counts.end()) {
        ++it->second;  // already held disabled by another box or modal window
      } else if (IsWindowEnabled(hwnd)) {
        counts[hwnd] = 1;  // a window disabled by someone else is left to them
        toDisable.push_back(hwnd);
      } else {
        continue;
      }
      counted.push_back(hwnd);
    }
  }
  // Outside the lock: for a window of another thread this waits until that
  // thread takes the message.
  for (HWND hwnd : toDisable) EnableWindow(hwnd, FALSE);
  return counted;
}

void EnableWindowsAgain(const std::vector<HWND>& windows) {
  std::vector<HWND> toEnable;
  {
    std::lock_guard lock(DisableLock());
    auto& counts = DisableCounts();
    for (HWND hwnd : windows) {
      auto it = counts.find(hwnd);
      if (it == counts.end()) continue;
      if (--it->second == 0) {
        counts.erase(it);
        toEnable.push_back(hwnd);
      }
    }
  }
  for (HWND hwnd : toEnable) {
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
  }
}

int KitMessageBox(std::string_view text, unsigned style, std::string_view title) {
  HWND foreground = GetForegroundWindow();
  std::vector<HWND> disabled = DisableOtherWindows(nullptr);
  // The kit does the disabling itself, for every thread's windows, so the box
  // asks Windows for no modality of its own.
  UINT flags = (style & ~static_cast<UINT>(MB_TASKMODAL | MB_SYSTEMMODAL)) | MB_SETFOREGROUND;
  int pressed = MessageBoxW(nullptr, GbkToWide(text).c_str(), GbkToWide(title).c_str(), flags);
  EnableWindowsAgain(disabled);
  // Give the activation back to the window that had it, now that it can take it.
  DWORD process = 0;
  if (foreground && IsWindow(foreground) && IsWindowEnabled(foreground)) {
    GetWindowThreadProcessId(foreground, &process);
    if (process == GetCurrentProcessId()) SetForegroundWindow(foreground);
  }
  return pressed;
}

void MissingControl(std::string_view name) {
  // The name is GBK: converted here, not by the system's code page.
  const std::wstring text = L"kit: no control " + GbkToWide(name) + L" of that kind";
  FatalAppExitW(0, text.c_str());
  ExitProcess(3);  // not reached: FatalAppExit does not return
}

}  // namespace kit
