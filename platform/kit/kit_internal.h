// Inside the control kit: what its source files share. Not for callers.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"

namespace kit {

// The kit's alone: what makes a control or a window constructible.
struct MadeByKit {};

// Where a window is in making its controls' windows (control_windows.cpp).
enum class ControlWindowStage {
  BeforeShown,  // none made yet, or those of a first view the kit cannot draw
  FirstView,    // the window paints its first view; no control has a window
  OnSight,      // it has shown: a control gets its window as it comes into sight
};

struct Window::Internals {
  HWND hwnd = nullptr;  // guarded by the state lock once created
  // Hooks run on the UI thread: just before the window is destroyed (so a
  // modal load can re-enable the other windows before activation moves),
  // and after it is gone.
  std::vector<std::function<void()>> beforeDestroy;
  std::vector<std::function<void()>> afterDestroy;
  bool beforeDestroyRan = false;
  // The title strip's close and minimize buttons: hot (under the mouse) and
  // pressed, 0 none, 1 minimize, 2 close.
  int hotButton = 0;
  int pressedButton = 0;
  HWND lastFocus = nullptr;
  ControlWindowStage controlWindows = ControlWindowStage::BeforeShown;  // UI thread
};

// The control of the layout's kind (controls.cpp).
std::unique_ptr<Control> MakeControl(Window& window, const ControlSpec& layout, int id);

// Control ids start here, so that no control has id 0 (and none collides with
// IDOK/IDCANCEL); controls_[id - kFirstId] is the control.
constexpr int kFirstId = kFirstControlId;

// State bits for Commit/Apply.
enum StateBit : unsigned {
  kStateVisible = 1u << 0,
  kStateDisabled = 1u << 1,
  kStateText = 1u << 2,
  kStateChecked = 1u << 3,
  kStateSelected = 1u << 4,
  kStateIndex = 1u << 5,
  kStateItems = 1u << 6,
  kStateLeft = 1u << 7,
  kStatePicture = 1u << 8,
  kStatePosition = 1u << 9,
  kStatePeriod = 1u << 10,
  kStateAll = 0xFFFFFFFFu,
};

// The lock that guards every control state and window handle of the kit.
// Never held while calling a Win32 function that may send a message.
std::mutex& StateLock();

template <typename Change>
void Control::Write(unsigned what, Change change) {
  {
    std::lock_guard lock(StateLock());
    if constexpr (std::is_same_v<decltype(change()), bool>) {
      if (!change()) return;
    } else {
      change();
    }
  }
  Commit(what);
}

template <typename... T>
auto Control::Read(const T&... states) const {
  std::lock_guard lock(StateLock());
  if constexpr (sizeof...(T) == 1) {
    return (states, ...);
  } else {
    return std::tuple<T...>(states...);
  }
}

// Look: colours, brushes and fonts (made by InitKit).
constexpr COLORREF kBackColor = RGB(243, 246, 251);
constexpr COLORREF kTextColor = RGB(34, 34, 34);
constexpr COLORREF kStripColor = RGB(43, 103, 179);
constexpr COLORREF kStripHotColor = RGB(70, 132, 210);
constexpr COLORREF kStripCloseHotColor = RGB(210, 60, 60);
constexpr COLORREF kStripTextColor = RGB(255, 255, 255);
constexpr COLORREF kFrameBorderColor = RGB(168, 188, 216);
constexpr int kStripHeight = 36;
HBRUSH BackBrush();
HFONT UiFont();
HFONT TitleFont();
int UiLineHeight();  // pixels of one line of UiFont
const wchar_t* UiFontFace();  // the face chosen, for tests and diagnostics

// Loads and starts the common controls (version 6, by the program's
// manifest), once per process, before the first window of a class not the
// kit's is made (CreateChildWindow). Under Wine starting them takes about as
// long as a dozen child windows and 3 MB; a window of labels, owner-drawn
// buttons, frames and pictures does without them.
void InitCommonControlsOnce();

// Window classes registered by InitKit.
extern const wchar_t kWindowClass[];
extern const wchar_t kFrameClass[];
extern const wchar_t kPictureClass[];
extern const wchar_t kLabelClass[];
extern const wchar_t kButtonClass[];
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The control windows of the kit's own classes: each message goes to its
// control's WindowMessage.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Calls an event handler on a copy, so a handler may replace itself. An
// exception may not cross the window procedure, and a handler that failed
// leaves the program half done: a run-time error.
template <typename F, typename... Args>
void Fire(const F& handler, Args... args) {
  if (!handler) return;
  F copy = handler;
  try {
    copy(args...);
  } catch (...) {
    rt::EndOnRuntimeError();
  }
}

// The controls' windows (control_windows.cpp), on the UI thread.
bool IsVisual(const Control& c);  // not a timer, dialog or ZIP control
const Control* FrameNamed(const Window& window, const std::string& name);
// After the created handler, before the window (width by height, all client
// area) shows: its first view is drawn by the window itself if the kit can
// draw everything seen, else the windows of what is seen are made now.
void PrepareFirstView(Window& window, int width, int height);
// Once the window has shown: the windows of everything seen that has none,
// and from then on of what comes into sight.
void MakeSeenControlWindows(Window& window);
// After a write's states were applied on the UI thread: a first view drawn
// again, or the windows of what the write brought into sight.
void StatesShown(Control& c, unsigned what);
// The first view's controls, drawn into the top-level window's paint,
// stacked and clipped as their windows will be.
void DrawFirstView(const Window& window, HDC dc);

// Creation, hooks and dispatch of kit windows (window.cpp).
class WindowFactory {
 public:
  static Window* Create(const WindowSpec& layout, const std::function<void(Window&)>& onCreated);
  // Hooks for window loading; UI thread only.
  static void AddBeforeDestroy(Window& window, std::function<void()> hook);
  static void AddAfterDestroy(Window& window, std::function<void()> hook);
  // WM_COMMAND and WM_CTLCOLOR* from controls, for both the
  // window and its frames; false when the message is not the kit's.
  static bool ControlMessage(Window& window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  static LRESULT TopLevelMessage(Window& window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Destroys the window without asking onCanClose; nothing once it is gone.
  static void Destroy(Window& window);
  static void WindowGone(Window& window);
  static void RunBeforeDestroy(Window& window);
};

// Creates a kit control's Win32 child window with the kit's font; the
// control's visible and disabled states become WS_VISIBLE and WS_DISABLED.
// lpCreateParams is the control, for the kit's own classes. A class not the
// kit's starts the common controls first.
HWND CreateChildWindow(Control* control, HWND parent, int id, const ControlSpec& layout, const wchar_t* className,
                       DWORD style, DWORD exStyle, const std::wstring& text, bool visible, bool disabled);

// The object a kit window class keeps for its window: taken from the
// creation parameters on WM_NCCREATE, read from the window's user data after.
template <typename T>
T* WindowObject(HWND hwnd, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace kit
