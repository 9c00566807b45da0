// Records the keyboard and mouse input that reaches the system, from outside
// the code under test: low-level hooks on a thread of their own, plus a
// borderless top-most window that catches clicks (so clicks land on us, not
// on whatever else is on the test desktop). While it runs, the display's
// echoes of cursor moves are dropped (see MouseHook).
#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/unique_handle.h"
#include "tests/support/window_thread.h"

struct KeyRecord {
  UINT message;  // WM_KEYDOWN / WM_KEYUP / WM_SYSKEYDOWN / WM_SYSKEYUP
  DWORD vk;
  DWORD scan;
  DWORD flags;  // LLKHF_*
  DWORD time;   // the event's time stamp
  ULONG_PTR extra;
  int64_t seen;  // performance counter when the hook saw it
};

struct MouseRecord {
  UINT message;  // WM_LBUTTONDOWN ...
  POINT screen;  // where the hook saw it
  bool injected;
  int64_t seen = 0;  // performance counter when the hook saw it
};

struct ClickRecord {
  UINT message;  // as the catching window received it
  POINT screen;  // its client point turned to the screen
};

class InputRecorder {
 public:
  // The catching window covers `catchArea` (screen pixels).
  explicit InputRecorder(RECT catchArea = RECT{0, 0, 400, 400});
  ~InputRecorder();

  std::vector<KeyRecord> Keys() const;
  std::vector<MouseRecord> Mice() const;
  std::vector<ClickRecord> Clicks() const;
  void Clear();
  HWND CatchWindow() const { return window_; }

  // Waits (up to `timeoutMs`) until at least `count` key events were seen.
  bool WaitForKeys(size_t count, int timeoutMs = 2000) const;
  bool WaitForMice(size_t count, int timeoutMs = 2000) const;
  bool WaitForClicks(size_t count, int timeoutMs = 2000) const;

 private:
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  mutable std::mutex mutex_;
  std::vector<KeyRecord> keys_;
  std::vector<MouseRecord> mice_;
  std::vector<ClickRecord> clicks_;
  HWND window_ = nullptr;
  rt::UniqueHook keyboardHook_, mouseHook_;  // owned by the thread, set and removed there
  std::optional<driver::WindowThread> thread_;
};


