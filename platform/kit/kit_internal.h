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

struct MadeByKit {};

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
  // The window paints the controls of its first view itself until their
  // windows are made (ControlWindows::ShownFirst); UI thread.
  bool drawsFirstView = false;
  // Controls get their windows as they come into sight (once the window has
  // made those seen when it showed); and such a making is under way.
  bool makesOnSight = false;
  bool making = false;
};

// The control of the layout's kind (controls.cpp).
std::unique_ptr<Control> MakeControl(Window& window, const ControlSpec& layout, int id);

// Control ids start here, so that no control has id 0 (and none collides with
// IDOK/IDCANCEL); controls_[id - kFirstId] is the control.
constexpr int kFirstId = kFirstControlId;

// Private messages of the kit's top-level window.
constexpr UINT kMsgApply = WM_APP + 0x4B0;    // wParam control id, lParam state bits
constexpr UINT kMsgDestroy = WM_APP + 0x4B1;  // destroy without asking onCanClose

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

// Creation, hooks and dispatch of kit windows (window.cpp).
class WindowFactory {
 public:
  static Window* Create(const WindowSpec& layout, const std::function<void(Window&)>& onCreated, ControlWindows which);
  // Makes the Win32 windows of the controls `wanted` picks that have none
  // yet, frames before what they hold, then puts the controls in their
  // stacking order and shows the new ones' states. False, with a note of
  // what failed, when one cannot be made.
  // Stacking::Overlapping orders only the controls whose layout places
  // overlap a sibling's: enough for the first paint, when a later call
  // orders them all before any input (a label may move later).
  // Stacking::New places only the windows this call makes, among siblings
  // already in their order.
  enum class Stacking { Every, Overlapping, New };
  // Whether the control will be seen when its window (width by height, all
  // client area) shows: visible, in visible frames, and partly inside each.
  static bool ShownWithWindow(const Window& window, const Control& c, int width, int height);
  static bool MakeControlWindows(Window& window, const std::function<bool(const Control&)>& wanted,
                                 Stacking stacking = Stacking::Every);
  // The windows of the controls seen now that have none yet, in the full
  // stacking order; from then on a control gets its window when it comes
  // into sight (MakeControlsOnSight). The window stops drawing its first
  // view and paints again.
  static void MakeRemainingControls(Window& window);
  // Whether a control is seen in the window as it is now (its size read
  // once, when asked for the test).
  static std::function<bool(const Control&)> SeenNow(const Window& window);
  // Once the window has made the controls seen when it showed: the windows
  // of controls that have come into sight since (a page shown, a frame
  // shown, a label moved into view). A page's controls cost nothing until
  // the page is first shown.
  static void MakeControlsOnSight(Window& window);
  // Places each of `made` among its siblings' windows (window.cpp).
  static void StackAmongSiblings(Window& window, std::vector<Control*> made);
  // Draws, into the top-level window's paint, the controls of its first
  // view that have no window yet, stacked and clipped as their windows will
  // be.
  static void DrawFirstView(const Window& window, HDC dc);
  // Hooks for window loading; UI thread only.
  static void AddBeforeDestroy(Window& window, std::function<void()> hook);
  static void AddAfterDestroy(Window& window, std::function<void()> hook);
  // WM_COMMAND and WM_CTLCOLOR* from controls, for both the
  // window and its frames; false when the message is not the kit's.
  static bool ControlMessage(Window& window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  static LRESULT TopLevelMessage(Window& window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static void ApplyPosted(Window& window, int id, unsigned what);
  static void WindowGone(Window& window);
  static void RunBeforeDestroy(Window& window);
};

// A frame's face (background and rounded border) filling `place`.
void DrawFrame(HDC dc, const RECT& place);

// Creates a kit control's Win32 child window with the kit's font; the
// control's visible and disabled states become WS_VISIBLE and WS_DISABLED.
// lpCreateParams is the control, for the kit's own classes. A class not the
// kit's starts the common controls first.
HWND CreateChildWindow(Control* control, HWND parent, int id, const ControlSpec& layout, const wchar_t* className,
                       DWORD style, DWORD exStyle, const std::wstring& text, bool visible, bool disabled);

// Modality shared by the message box and modal windows: disables every
// visible, enabled top-level window of this process except `except`, counting
// nested disables, so that a window is enabled again only when the last box
// or modal window that disabled it has gone. Gives what it counted, to be
// handed back to EnableWindowsAgain exactly once.
std::vector<HWND> DisableOtherWindows(HWND except);
void EnableWindowsAgain(const std::vector<HWND>& windows);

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
