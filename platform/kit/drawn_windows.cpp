// The label and owner-drawn button windows, which the kit paints itself
// with the code that draws them in a window's first view. Under the
// program's manifest the system's label and button classes are the common
// controls 6: making one loads and starts that library (most of 3 MB of the
// working set under Wine), which a page of nothing but labels and
// owner-drawn buttons has no use for.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/kit/kit_internal.h"
#include "platform/kit/selected_object.h"
#include "platform/runtime/unique_handle.h"

namespace kit {

namespace {

// Paints the window's client area through a back buffer, so the caption
// drawn over the filled face never flickers.
template <typename Draw>
void PaintBuffered(HWND hwnd, const Draw& draw) {
  const PaintScope paint(hwnd);
  const HDC dc = paint.Dc();
  const RECT& rc = paint.Client();
  const int width = rc.right > 0 ? rc.right : 1, height = rc.bottom > 0 ? rc.bottom : 1;
  rt::UniqueMemoryDc memory(CreateCompatibleDC(dc));
  rt::UniqueGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
  if (memory && bitmap) {
    SelectedObject selected(memory.Get(), bitmap.Get());
    draw(memory.Get(), rc);
    BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
  } else {
    draw(dc, rc);
  }
}

void ShowPressed(HWND hwnd, bool& pressedLook, bool pressed) {
  if (pressedLook == pressed) return;
  pressedLook = pressed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool CursorInside(HWND hwnd, LPARAM lp) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  return PtInRect(&rc, pt) != FALSE;
}

// As a system button tells its parent of a click.
void NotifyClicked(HWND hwnd) {
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* control = WindowObject<Control>(hwnd, msg, lp);
  if (!control) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  try {
    result = control->WindowMessage(hwnd, msg, wp, lp);
  } catch (...) {
    rt::EndOnRuntimeError();
  }
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

LRESULT Label::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // Straight onto the screen, clipped to what needs painting, as the
      // system's label does: the scrolling line repaints a strip of itself
      // many times a second.
      std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
      text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())))));
      const PaintScope paint(hwnd);
      Draw(paint.Dc(), paint.Client(), text, !IsWindowEnabled(hwnd));
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // a label takes no clicks: they go to what lies under it
    case WM_GETDLGCODE:
      return DLGC_STATIC;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// A push button: pressed by the left mouse button (clicked when released
// over it) or by the space bar while it has the focus, and by BM_CLICK.
LRESULT Superbutton::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Held& state = held_;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd, [&](HDC dc, const RECT& rc) {
        Draw(dc, rc, state.pressedLook, !IsWindowEnabled(hwnd));
      });
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      SetCapture(hwnd);
      state.mouse = true;
      ShowPressed(hwnd, state.pressedLook, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (state.mouse) ShowPressed(hwnd, state.pressedLook, state.key || CursorInside(hwnd, lp));
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!state.mouse) return 0;
      const bool clicked = CursorInside(hwnd, lp) && !state.key;
      ReleaseCapture();  // WM_CAPTURECHANGED lets the button go
      if (clicked) NotifyClicked(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED: {
      if (state.mouse) {
        state.mouse = false;
        ShowPressed(hwnd, state.pressedLook, state.key);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_SPACE) {
        state.key = true;
        ShowPressed(hwnd, state.pressedLook, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wp == VK_SPACE) {
        if (!state.key) return 0;
        state.key = false;
        ShowPressed(hwnd, state.pressedLook, false);
        if (!state.mouse) NotifyClicked(hwnd);
        return 0;
      }
      break;
    case WM_KILLFOCUS:
    case WM_ENABLE: {
      // Losing the focus or being disabled lets go of a held button without
      // a click.
      state.key = false;
      if (state.mouse && GetCapture() == hwnd) ReleaseCapture();
      state.mouse = false;
      state.pressedLook = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    }
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case BM_CLICK:
      // As the player's click would: nothing while the button is disabled.
      if (IsWindowEnabled(hwnd)) NotifyClicked(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_NCDESTROY:
      state = {};
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kit
