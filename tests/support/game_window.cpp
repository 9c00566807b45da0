#include "tests/support/game_window.h"

#include "platform/runtime/clock.h"
#include "tests/support/driver_input.h"
#include "tests/support/driver_waits.h"

namespace driver {

namespace {
GameWindow* currentGame = nullptr;  // one at a time
}

GameWindow::GameWindow(RECT area) {
  currentGame = this;
  thread_.emplace(
      [this, area] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.lpszClassName = L"KeldraStandInGame";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"Game", WS_POPUP | WS_BORDER | WS_VISIBLE, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
      },
      [this] { DestroyWindow(hwnd_); });
}

GameWindow::~GameWindow() {
  thread_.reset();
  currentGame = nullptr;
}

LRESULT CALLBACK GameWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GameWindow* self = currentGame;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (self) {
        std::lock_guard lock(self->mutex_);
        self->events_.push_back({msg, static_cast<int>(wParam), POINT{}, rt::CounterNow()});
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (self) {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &p);
        std::lock_guard lock(self->mutex_);
        self->events_.push_back({msg, 0, p, rt::CounterNow()});
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool GameWindow::TakeFocus() {
  for (int i = 0; i < 50; ++i) {
    // A click on the window is the surest way to make it the foreground
    // window from any state of the desktop.
    if (GetForegroundWindow() == hwnd_) return true;
    SetForegroundWindow(hwnd_);
    Sleep(20);
    if (GetForegroundWindow() == hwnd_) return true;
    RECT r{};
    GetWindowRect(hwnd_, &r);
    ClickAt(POINT{r.left + 5, r.top + 5});
  }
  return GetForegroundWindow() == hwnd_;
}

std::vector<GameWindow::Event> GameWindow::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<GameWindow::Event> GameWindow::KeyEvents() const {
  std::vector<Event> keys;
  for (const Event& e : Events()) {
    if (e.message == WM_KEYDOWN || e.message == WM_KEYUP || e.message == WM_SYSKEYDOWN || e.message == WM_SYSKEYUP) {
      keys.push_back(e);
    }
  }
  return keys;
}

void GameWindow::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool GameWindow::WaitForEvents(size_t count, int timeoutMs) const {
  return WaitUntil([&] { return Events().size() >= count; }, timeoutMs, 5);
}

void GameWindow::WaitForQuiet(int quietMs, int timeoutMs) const {
  const int64_t start = rt::CounterNow();
  size_t seen = Events().size();
  int64_t lastChange = rt::CounterNow();
  while (rt::CounterMs(rt::CounterNow() - start) < timeoutMs) {
    Sleep(10);
    size_t now = Events().size();
    if (now != seen) {
      seen = now;
      lastChange = rt::CounterNow();
    } else if (rt::CounterMs(rt::CounterNow() - lastChange) >= quietMs) {
      return;
    }
  }
}

}  // namespace driver
