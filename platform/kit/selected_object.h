// Scoped DC work: a GDI object selected into a DC, and a window's paint.
#pragma once
#include <windows.h>

namespace kit {

// A GDI object selected into a DC for a scope: what the DC held before is
// selected back when the scope ends, so the object can then be deleted and
// the DC goes back to its owner as it came. Declare it after the object's
// holder, so that it is undone first.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A window's WM_PAINT for a scope: BeginPaint now, EndPaint when the scope
// ends, whatever way it is left; with the window's client area.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) { GetClientRect(hwnd, &client_); }
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }
  const RECT& Client() const { return client_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  HDC dc_;
  RECT client_;
};

}  // namespace kit
