// Kit windows: creation from a layout, the frame with its own title strip,
// and the dispatch of control notifications.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/gbk.h"
#include "platform/kit/kit_internal.h"
#include "platform/kit/selected_object.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/tasks.h"
#include "platform/runtime/unique_handle.h"

namespace kit {

namespace {

// The title strip's buttons, in client coordinates of a window `width` wide.
RECT MinimizeRect(int width) { return RECT{width - 76, 4, width - 42, kStripHeight - 4}; }
RECT CloseRect(int width) { return RECT{width - 40, 4, width - 6, kStripHeight - 4}; }

int ClientWidth(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc.right - rc.left;
}

// 1 minimize, 2 close, 0 neither.
int ButtonAt(HWND hwnd, POINT client) {
  int width = ClientWidth(hwnd);
  RECT mr = MinimizeRect(width), cr = CloseRect(width);
  if (PtInRect(&cr, client)) return 2;
  if (PtInRect(&mr, client)) return 1;
  return 0;
}

void InvalidateStrip(HWND hwnd) {
  RECT strip{0, 0, ClientWidth(hwnd), kStripHeight};
  InvalidateRect(hwnd, &strip, FALSE);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void PaintStripButton(HDC dc, const RECT& r, int which, bool hot, bool pressed) {
  if (hot || pressed) {
    rt::UniqueGdiObject<HBRUSH> b(CreateSolidBrush(which == 2 ? kStripCloseHotColor : kStripHotColor));
    FillRect(dc, &r, b.Get());
  }
  rt::UniqueGdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, kStripTextColor));
  SelectedObject selected(dc, pen.Get());
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  if (which == 1) {
    DrawLine(dc, cx - 6, cy + 4, cx + 7, cy + 4);
  } else {
    DrawLine(dc, cx - 6, cy - 6, cx + 7, cy + 7);
    DrawLine(dc, cx + 6, cy - 6, cx - 7, cy + 7);
  }
}

void PaintTopLevel(Window& window, HWND hwnd, int hot, int pressed) {
  const PaintScope paint(hwnd);
  const HDC dc = paint.Dc();
  const RECT& rc = paint.Client();
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  rt::UniqueMemoryDc memory(CreateCompatibleDC(dc));
  HDC mem = memory.Get();
  rt::UniqueGdiObject<HBITMAP> bmp(CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1));
  SelectedObject bitmap(mem, bmp.Get());

  FillRect(mem, &rc, BackBrush());
  RECT strip{0, 0, width, kStripHeight};
  rt::UniqueGdiObject<HBRUSH> stripBrush(CreateSolidBrush(kStripColor));
  FillRect(mem, &strip, stripBrush.Get());

  auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
  int textLeft = 12;
  if (icon) {
    DrawIconEx(mem, 10, (kStripHeight - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
    textLeft = 34;
  }
  std::wstring title = GbkToWide(window.Title());
  RECT titleRect{textLeft, 0, MinimizeRect(width).left - 4, kStripHeight};
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, kStripTextColor);
  {
    SelectedObject font(mem, TitleFont());
    DrawTextW(mem, title.c_str(), static_cast<int>(title.size()), &titleRect,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  }

  PaintStripButton(mem, MinimizeRect(width), 1, hot == 1, pressed == 1);
  PaintStripButton(mem, CloseRect(width), 2, hot == 2, pressed == 2);
  DrawFirstView(window, mem);

  BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
}

// The program's icon resource 1 when the module has one, else the system's
// application icon, so the window (and a tray icon taken from it) always has
// one.
void SetIcons(HWND hwnd) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  auto load = [&](int cx, int cy) {
    auto icon = static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(1), IMAGE_ICON, cx, cy, LR_SHARED));
    if (!icon) icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, cx, cy, LR_SHARED));
    return icon;
  };
  HICON big = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  HICON small = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

Control* ControlById(const Window& window, int id) {
  size_t index = static_cast<size_t>(id - kFirstId);
  if (id < kFirstId || index >= window.Controls().size()) return nullptr;
  return window.Controls()[index].get();
}

}  // namespace

namespace {
const wchar_t* const kKitClasses[] = {kFrameClass, kPictureClass, kLabelClass, kButtonClass};
}  // namespace

HWND CreateChildWindow(Control* control, HWND parent, int id, const ControlSpec& layout, const wchar_t* className,
                       DWORD style, DWORD exStyle, const std::wstring& text, bool visible, bool disabled) {
  const bool kitClass = std::any_of(std::begin(kKitClasses), std::end(kKitClasses),
                                    [&](const wchar_t* kit) { return lstrcmpW(kit, className) == 0; });
  if (!kitClass) InitCommonControlsOnce();
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (visible) style |= WS_VISIBLE;
  if (disabled) style |= WS_DISABLED;
  HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, layout.x, layout.y, layout.w, layout.h, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), control);
  if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  return hwnd;
}

// --- Window ---------------------------------------------------------------

Window::Window(const WindowSpec& layout, const MadeByKit&)
    : name_(layout.name), title_(layout.title), threadId_(GetCurrentThreadId()), internals_(new Internals) {
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    controls_.push_back(MakeControl(*this, layout.controls[i], kFirstId + static_cast<int>(i)));
  }
}

Window::~Window() = default;

HWND Window::Handle() const {
  std::lock_guard lock(StateLock());
  return internals_->hwnd;
}

bool Window::Alive() const { return Handle() != nullptr; }

std::string Window::Title() const { return title_; }

Control* Window::Find(std::string_view name) const {
  for (const auto& c : controls_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void MissingControl(std::string_view name) {
  // The name is GBK: converted here, not by the system's code page.
  const std::wstring text = L"kit: no control " + GbkToWide(name) + L" of that kind";
  FatalAppExitW(0, text.c_str());
  ExitProcess(3);  // not reached: FatalAppExit does not return
}

Window* CreateWindowFromSpec(const WindowSpec& layout, const std::function<void(Window&)>& onCreated) {
  return WindowFactory::Create(layout, onCreated);
}

void SetWindowIcons(Window& window) {
  if (HWND hwnd = window.Handle()) SetIcons(hwnd);
}

void CreateRemainingControls(Window& window) { MakeSeenControlWindows(window); }

// --- creation ---------------------------------------------------------------

namespace {

// What is wrong with the layout's frames, or empty: every parent names a
// frame, and no frame lies inside itself.
std::string FrameFault(const Window& window, const WindowSpec& layout) {
  const size_t count = layout.controls.size();
  for (size_t i = 0; i < count; ++i) {
    const ControlSpec& item = layout.controls[i];
    if (item.parent.empty()) continue;
    if (!FrameNamed(window, item.parent)) return "no frame named " + item.parent;
    // A chain of parents longer than there are controls goes round in a circle.
    std::string parent = item.parent;
    for (size_t steps = 0; !parent.empty(); ++steps) {
      if (steps > count) return "frame inside itself: " + item.name;
      const Control* frame = FrameNamed(window, parent);
      parent = frame ? frame->ParentFrame() : std::string();
    }
  }
  return {};
}

}  // namespace

Window* WindowFactory::Create(const WindowSpec& layout, const std::function<void(Window&)>& onCreated) {
  InitKit();
  auto* window = new Window(layout, MadeByKit{});
  if (std::string fault = FrameFault(*window, layout); !fault.empty()) {
    OutputDebugStringW(GbkToWide("kit: window " + layout.name + ": " + fault + "\n").c_str());
    delete window;
    return nullptr;
  }

  HWND top = CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, GbkToWide(layout.title).c_str(),
                             WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, layout.x, layout.y, layout.w, layout.h,
                             nullptr, nullptr, GetModuleHandleW(nullptr), window);
  if (!top) {
    delete window;
    return nullptr;
  }
  // The non-visual controls' states (timer periods) take effect from creation.
  for (auto& c : window->Controls()) {
    if (!IsVisual(*c)) c->ApplyStates(kStateAll);
  }
  if (onCreated) {
    try {
      onCreated(*window);
    } catch (...) {
      rt::EndOnRuntimeError();
    }
  }
  PrepareFirstView(*window, layout.w, layout.h);
  return window;
}

void WindowFactory::AddBeforeDestroy(Window& window, std::function<void()> hook) {
  window.Kit().beforeDestroy.push_back(std::move(hook));
}

void WindowFactory::AddAfterDestroy(Window& window, std::function<void()> hook) {
  window.Kit().afterDestroy.push_back(std::move(hook));
}

void WindowFactory::RunBeforeDestroy(Window& window) {
  if (window.Kit().beforeDestroyRan) return;
  window.Kit().beforeDestroyRan = true;
  for (auto& hook : window.Kit().beforeDestroy) hook();
}

void WindowFactory::WindowGone(Window& window) {
  {
    std::lock_guard lock(StateLock());
    window.Kit().hwnd = nullptr;
  }
  for (auto& c : window.Controls()) c->SetHandle(nullptr);
  for (auto& c : window.Controls()) c->OnWindowGone();
  for (auto& hook : window.Kit().afterDestroy) hook();
  Fire(window.onDestroyed);
}

void WindowFactory::Destroy(Window& window) {
  HWND hwnd = window.Handle();
  if (!hwnd) return;
  RunBeforeDestroy(window);
  DestroyWindow(hwnd);
}

bool PostToWindow(Window& window, std::function<void()> task) {
  return rt::PostToWindow(window.Handle(), std::move(task));
}

// --- dispatch ---------------------------------------------------------------

bool WindowFactory::ControlMessage(Window& window, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      Control* c = ControlById(window, LOWORD(wp));
      if (!lp || !c || c->Handle() != reinterpret_cast<HWND>(lp)) return false;
      c->OnCommand(HIWORD(wp));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Control* c = ControlById(window, GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      if (!c || (c->GetKind() != Kind::Choicebox && c->GetKind() != Kind::Button)) {
        return false;
      }
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkColor(dc, kBackColor);
      SetTextColor(dc, kTextColor);
      result = reinterpret_cast<LRESULT>(BackBrush());
      return true;
    }
  }
  return false;
}

LRESULT WindowFactory::TopLevelMessage(Window& window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case rt::kMsgRunTask:
      rt::RunNextTask(hwnd);
      return 0;
    case WM_CLOSE: {
      if (window.onCanClose) {
        auto canClose = window.onCanClose;
        bool ok = true;
        try {
          ok = canClose();
        } catch (...) {
          rt::EndOnRuntimeError();
          ok = false;  // only while another error is being reported
        }
        if (!ok) return 0;
      }
      Destroy(window);
      return 0;
    }
    case WM_DESTROY:
      RunBeforeDestroy(window);
      return 0;
    case WM_NCDESTROY:
      rt::CloseTaskQueue(hwnd);  // what was still queued for the window is dropped
      WindowGone(window);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return 0;
    case WM_TIMER: {
      auto* timer = dynamic_cast<Timer*>(ControlById(window, static_cast<int>(wp)));
      if (timer && timer->Period() > 0) Fire(timer->onTick);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintTopLevel(window, hwnd, window.Kit().hotButton, window.Kit().pressedButton);
      return 0;
    case WM_NCHITTEST: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd, &pt);
      if (pt.y >= 0 && pt.y < kStripHeight && ButtonAt(hwnd, pt) == 0) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      int hot = ButtonAt(hwnd, pt);
      if (hot != window.Kit().hotButton) {
        window.Kit().hotButton = hot;
        InvalidateStrip(hwnd);
        if (hot) {
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
          TrackMouseEvent(&tme);
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (window.Kit().hotButton) {
        window.Kit().hotButton = 0;
        InvalidateStrip(hwnd);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      int button = ButtonAt(hwnd, pt);
      if (button) {
        window.Kit().pressedButton = button;
        SetCapture(hwnd);
        InvalidateStrip(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      int pressed = window.Kit().pressedButton;
      if (!pressed) return 0;
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      window.Kit().pressedButton = 0;
      ReleaseCapture();
      InvalidateStrip(hwnd);
      if (ButtonAt(hwnd, pt) != pressed) return 0;
      if (pressed == 1) {
        ShowWindow(hwnd, SW_MINIMIZE);
      } else {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // WM_CLOSE, which asks onCanClose
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (window.Kit().pressedButton && reinterpret_cast<HWND>(lp) != hwnd) {
        window.Kit().pressedButton = 0;
        InvalidateStrip(hwnd);
      }
      return 0;
    case WM_ACTIVATE:
      // Give the focus back to the control that had it.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) window.Kit().lastFocus = focus;
      } else if (!HIWORD(wp) && window.Kit().lastFocus && IsWindow(window.Kit().lastFocus) &&
                 IsChild(hwnd, window.Kit().lastFocus)) {
        SetFocus(window.Kit().lastFocus);
        return 0;
      }
      break;
    default: {
      LRESULT result;
      if (ControlMessage(window, msg, wp, lp, result)) return result;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    {
      std::lock_guard lock(StateLock());
      window->Kit().hwnd = hwnd;
    }
    rt::OpenTaskQueue(hwnd);
  }
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, msg, wp, lp);
  // Handlers are guarded where they are called; this is for the kit itself.
  try {
    return WindowFactory::TopLevelMessage(*window, hwnd, msg, wp, lp);
  } catch (...) {
    rt::EndOnRuntimeError();
    return 0;
  }
}

}  // namespace kit
