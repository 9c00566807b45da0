#include "tests/support/input_recorder.h"

namespace {
InputRecorder* current = nullptr;  // one recorder at a time
}

InputRecorder::InputRecorder(RECT catchArea) {
  current = this;
  // The hooks are set and removed on the thread whose loop calls them.
  thread_.emplace(
      [this, catchArea] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = CatchProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"KeldraInputRecorder";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"",
                                  WS_POPUP | WS_VISIBLE, catchArea.left, catchArea.top,
                                  catchArea.right - catchArea.left, catchArea.bottom - catchArea.top, nullptr, nullptr,
                                  instance, nullptr);
        keyboardHook_.Reset(SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, instance, 0));
        mouseHook_.Reset(SetWindowsHookExW(WH_MOUSE_LL, MouseHook, instance, 0));
      },
      [this] {
        keyboardHook_.Reset();
        mouseHook_.Reset();
        DestroyWindow(window_);
      });
}

InputRecorder::~InputRecorder() {
  thread_.reset();
  current = nullptr;
}

LRESULT CALLBACK InputRecorder::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && current) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    std::lock_guard lock(current->mutex_);
    current->keys_.push_back({static_cast<UINT>(wParam), k->vkCode, k->scanCode, k->flags, k->time,
                              k->dwExtraInfo, rt::CounterNow()});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK InputRecorder::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  // Wine's X11 virtual desktop echoes every SetCursorPos back, late and
  // sometimes out of order, as a hardware mouse move; two quick moves then
  // leave the cursor at the first point. No one moves the real mouse on the
  // test display, so every non-injected move is such an echo: drop it, and
  // the cursor stays where the code under test put it (as on Windows).
  if (code == HC_ACTION && wParam == WM_MOUSEMOVE && !(m->flags & LLMHF_INJECTED)) return 1;
  if (code == HC_ACTION && current && wParam != WM_MOUSEMOVE) {
    std::lock_guard lock(current->mutex_);
    current->mice_.push_back({static_cast<UINT>(wParam), m->pt, (m->flags & LLMHF_INJECTED) != 0, rt::CounterNow()});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK InputRecorder::CatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (current) {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &p);
        std::lock_guard lock(current->mutex_);
        current->clicks_.push_back({msg, p});
      }
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::vector<KeyRecord> InputRecorder::Keys() const {
  std::lock_guard lock(mutex_);
  return keys_;
}

std::vector<MouseRecord> InputRecorder::Mice() const {
  std::lock_guard lock(mutex_);
  return mice_;
}

std::vector<ClickRecord> InputRecorder::Clicks() const {
  std::lock_guard lock(mutex_);
  return clicks_;
}

void InputRecorder::Clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
  mice_.clear();
  clicks_.clear();
}

namespace {
template <typename Count>
bool WaitUntil(Count count, size_t wanted, int timeoutMs) {
  const int64_t start = rt::CounterNow();
  while (count() < wanted) {
    if (rt::CounterMs(rt::CounterNow() - start) > timeoutMs) return false;
    Sleep(1);
  }
  return true;
}
}  // namespace

bool InputRecorder::WaitForKeys(size_t count, int timeoutMs) const {
  return WaitUntil([this] { return Keys().size(); }, count, timeoutMs);
}
bool InputRecorder::WaitForMice(size_t count, int timeoutMs) const {
  return WaitUntil([this] { return Mice().size(); }, count, timeoutMs);
}
bool InputRecorder::WaitForClicks(size_t count, int timeoutMs) const {
  return WaitUntil([this] { return Clicks().size(); }, count, timeoutMs);
}
