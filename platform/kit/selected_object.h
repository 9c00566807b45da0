// A GDI object selected into a DC for a scope: what the DC held before is
// selected back when the scope ends, so the object can then be deleted and
// the DC goes back to its owner as it came. Declare it after the object's
// holder, so that it is undone first.
#pragma once
#include <windows.h>

namespace kit {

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

}  // namespace kit
