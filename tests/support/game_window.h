// A stand-in for the game, since the game cannot run here: a top-level
// window of the test's own that takes the keyboard focus and records every
// key and click that reaches it, with the time it arrived.
#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "tests/support/window_thread.h"

namespace driver {

class GameWindow {
 public:
  struct Event {
    UINT message;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_LBUTTONDOWN ...
    int vk;        // keys: the virtual key
    POINT screen;  // clicks: where, in screen pixels
    int64_t time;  // rt::CounterNow() when it arrived
  };

  explicit GameWindow(RECT area = RECT{660, 40, 1000, 400});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // Brings the window to the front with the keyboard focus; whether it has it.
  bool TakeFocus();
  std::vector<Event> Events() const;
  std::vector<Event> KeyEvents() const;  // key messages only
  void Clear();
  bool WaitForEvents(size_t count, int timeoutMs = 5000) const;
  // Waits until no event has come for `quietMs`.
  void WaitForQuiet(int quietMs, int timeoutMs = 10000) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  HWND hwnd_ = nullptr;
  std::optional<WindowThread> thread_;
};

}  // namespace driver
