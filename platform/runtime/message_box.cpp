// The one message box and the disabling of the other windows that it and
// modal windows share.
#include "platform/runtime/message_box.h"

#include <map>
#include <mutex>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "platform/runtime/runtime.h"

namespace rt {

namespace {

// How many boxes and modal windows hold each window disabled. A window
// appears here only while we keep it disabled.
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

// Gives the activation back to the window that had it, now that it can take
// it: the system does so only for the windows it disabled itself.
void ActivateAgain(HWND foreground) {
  DWORD process = 0;
  if (foreground && IsWindow(foreground) && IsWindowEnabled(foreground)) {
    GetWindowThreadProcessId(foreground, &process);
    if (process == GetCurrentProcessId()) SetForegroundWindow(foreground);
  }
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

int ShowMessageBox(std::string_view text, unsigned style, std::string_view caption, BoxModality modality) {
  // For the whole program we disable the windows ourselves, every thread's,
  // and the box asks the system for no modality of its own; for the calling
  // thread the system's task-modal box does it all.
  const bool wholeProgram = modality == BoxModality::WholeProgram;
  const HWND foreground = wholeProgram ? GetForegroundWindow() : nullptr;
  const std::vector<HWND> disabled = wholeProgram ? DisableOtherWindows(nullptr) : std::vector<HWND>{};
  const UINT flags = (style & ~static_cast<UINT>(MB_TASKMODAL | MB_SYSTEMMODAL)) |
                     (wholeProgram ? MB_SETFOREGROUND : MB_TASKMODAL);
  const int pressed = MessageBoxW(nullptr, GbkToWide(text).c_str(), GbkToWide(caption).c_str(), flags);
  EnableWindowsAgain(disabled);
  ActivateAgain(foreground);
  return pressed;
}

int RuntimeMessageBox(std::string_view text, unsigned style, std::optional<std::string_view> caption) {
  // The run time's entry: task-modal, with its own caption when none is given.
  return ShowMessageBox(text, style, caption.value_or("信息："_gbk), BoxModality::CallingThread);
}

}  // namespace rt
