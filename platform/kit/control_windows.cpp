// The controls' own Win32 windows, made as late as they can be. A control is
// - in the first view: no window; the top-level window paints it, until the
//   window has shown (only when the kit can draw all that is seen then);
// - unseen: no window, nothing draws it (hidden, in a hidden frame, outside
//   the window or a frame); it keeps every state written to it;
// - in its own window, made with those states and kept until the top-level
//   window goes.
// MakeSeenControlWindows, once the window has shown, moves the first view's
// controls to their windows (a first view the kit cannot draw gets them
// before the window shows); afterwards a write that brings a control into
// sight (it or its frame shown, a label moved into view) makes its window.
// Under Wine each child window costs most of a millisecond, the common
// controls about ten and 3 MB, and most controls sit on hidden pages.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/gbk.h"
#include "platform/kit/kit_internal.h"

namespace kit {

namespace {

// Where the control's left edge lies in its parent: a label may have been
// moved since the layout placed it.
int LeftOf(const Control& c) {
  const auto* label = dynamic_cast<const Label*>(&c);
  return label ? label->Left() : c.Layout().x;
}

// Whether a control will be seen when its window shows: it and every frame
// around it are visible, and some of it lies inside every frame around it
// and inside the window (of `width` by `height`, all client area). A layout
// may keep controls beyond the window's edge, where no one sees them.
bool Seen(const Window& window, const Control& c, int width, int height) {
  if (!IsVisual(c) || !c.Visible()) return false;
  const ControlSpec& place = c.Layout();
  // The part of the control that can show, in its parent's coordinates.
  const int x = LeftOf(c);
  int left = x, top = place.y, right = x + place.w, bottom = place.y + place.h;
  for (std::string parent = c.ParentFrame(); !parent.empty();) {
    const Control* frame = FrameNamed(window, parent);
    if (!frame || !frame->Visible()) return false;
    const ControlSpec& f = frame->Layout();
    left = std::max(left, 0) + f.x;
    top = std::max(top, 0) + f.y;
    right = std::min(right, f.w) + f.x;
    bottom = std::min(bottom, f.h) + f.y;
    if (left >= right || top >= bottom) return false;
    parent = frame->ParentFrame();
  }
  return std::max(left, 0) < std::min(right, width) && std::max(top, 0) < std::min(bottom, height);
}

// Whether a control is seen in the window as it is now (its size read once).
std::function<bool(const Control&)> SeenNow(const Window& window) {
  RECT rc{};
  GetClientRect(window.Handle(), &rc);
  return [&window, rc](const Control& c) { return Seen(window, c, rc.right, rc.bottom); };
}

// Of siblings, a frame lies behind the other controls (the first frame of
// the layout above a later one) and a later control above an earlier one.
// Each new window goes directly below the sibling that lies next above it,
// highest first, so that one move a window places it, among windows already
// in that order. (Each move is a trip to the window server: under Wine about
// 0.15 ms.)
void StackAmongSiblings(const Window& window, std::vector<Control*> made) {
  auto rank = [](const Control& c) {
    const bool frame = c.GetKind() == Kind::Shapeframe;
    return std::pair<int, int>{frame ? 0 : 1, frame ? -c.Id() : c.Id()};
  };
  std::sort(made.begin(), made.end(), [&](const Control* a, const Control* b) { return rank(*a) > rank(*b); });
  for (Control* c : made) {
    const Control* above = nullptr;
    for (const auto& other : window.Controls()) {
      if (other.get() == c || !other->Handle() || other->ParentFrame() != c->ParentFrame()) continue;
      if (rank(*other) > rank(*c) && (!above || rank(*other) < rank(*above))) above = other.get();
    }
    SetWindowPos(c->Handle(), above ? above->Handle() : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Makes the windows of the controls `wanted` picks that have none yet,
// frames before what they hold, stacks them among their siblings and shows
// their states, including what was written before they existed. A control
// Win32 refuses is left without its window and noted in the debug output.
void MakeControlWindows(Window& window, const std::function<bool(const Control&)>& wanted) {
  HWND top = window.Handle();
  if (!top) return;
  std::vector<Control*> made;
  auto make = [&](Control& c, HWND parent) {
    HWND h = c.CreateNative(parent);
    if (!h) {
      OutputDebugStringW(GbkToWide("kit: window " + window.Name() + ": cannot create " + c.Name() + "\n").c_str());
      return;
    }
    c.SetHandle(h);
    made.push_back(&c);
  };
  auto parentOf = [&](const Control& c) -> HWND {
    if (c.ParentFrame().empty()) return top;
    const Control* frame = FrameNamed(window, c.ParentFrame());
    return frame ? frame->Handle() : nullptr;
  };
  // Frames first, a frame inside another after it; then every other control
  // in layout order. The layout's frames were checked at creation.
  for (bool progress = true; progress;) {
    progress = false;
    for (const auto& c : window.Controls()) {
      if (c->GetKind() != Kind::Shapeframe || c->Handle() || !wanted(*c)) continue;
      HWND parent = parentOf(*c);
      if (!parent) continue;
      make(*c, parent);
      if (c->Handle()) progress = true;
    }
  }
  for (const auto& c : window.Controls()) {
    if (c->GetKind() == Kind::Shapeframe || c->Handle() || !wanted(*c)) continue;
    if (HWND parent = parentOf(*c)) make(*c, parent);
  }
  StackAmongSiblings(window, made);
  for (Control* c : made) c->ApplyStates(kStateAll);
}

}  // namespace

bool IsVisual(const Control& c) {
  return c.GetKind() != Kind::Timer && c.GetKind() != Kind::FileDialog && c.GetKind() != Kind::ZipControl;
}

const Control* FrameNamed(const Window& window, const std::string& name) {
  for (const auto& c : window.Controls()) {
    if (c->GetKind() == Kind::Shapeframe && c->Name() == name) return c.get();
  }
  return nullptr;
}

void PrepareFirstView(Window& window, int width, int height) {
  if (!window.Handle()) return;
  auto seen = [&](const Control& c) { return Seen(window, c, width, height); };
  const bool drawable = std::all_of(window.Controls().begin(), window.Controls().end(), [&](const auto& c) {
    return !seen(*c) || c->DrawWithoutWindow(nullptr, RECT{});
  });
  if (drawable) {
    window.Kit().controlWindows = ControlWindowStage::FirstView;
  } else {
    MakeControlWindows(window, seen);
  }
}

void MakeSeenControlWindows(Window& window) {
  HWND top = window.Handle();
  if (!top) return;
  MakeControlWindows(window, SeenNow(window));
  const bool drewFirstView = window.Kit().controlWindows == ControlWindowStage::FirstView;
  window.Kit().controlWindows = ControlWindowStage::OnSight;
  // The window's own paint, beside the control windows, without them.
  if (drewFirstView) InvalidateRect(top, nullptr, FALSE);
}

void StatesShown(Control& c, unsigned what) {
  if (!IsVisual(c)) return;
  if (c.Handle()) {
    // A frame shown brings what it holds into sight; a control with its
    // window shows the rest itself.
    if (!(what & kStateVisible) || c.GetKind() != Kind::Shapeframe || !c.Visible()) return;
  } else if (c.Owner().Kit().controlWindows == ControlWindowStage::FirstView) {
    if (HWND top = c.Owner().Handle()) InvalidateRect(top, nullptr, FALSE);
    return;
  } else if (!(what & (kStateVisible | kStateLeft)) || !c.Visible()) {
    return;
  }
  Window& window = c.Owner();
  if (window.Kit().controlWindows != ControlWindowStage::OnSight || !window.Handle()) return;
  const auto seen = SeenNow(window);
  const bool any = std::any_of(window.Controls().begin(), window.Controls().end(),
                               [&](const auto& other) { return !other->Handle() && seen(*other); });
  if (any) MakeControlWindows(window, seen);
}

// Child windows lie above their parent's painting and are clipped by it; of
// siblings, a frame lies behind the controls beside it (the first frame of
// the layout above a later one) and a later control of the layout above an
// earlier one.
void DrawFirstView(const Window& window, HDC dc) {
  if (window.Kit().controlWindows != ControlWindowStage::FirstView) return;
  const auto& controls = window.Controls();
  std::function<void(const std::string&, POINT)> drawInside = [&](const std::string& parent, POINT origin) {
    auto placeOf = [&](const Control& c) {
      const int x = origin.x + LeftOf(c), y = origin.y + c.Layout().y;
      return RECT{x, y, x + c.Layout().w, y + c.Layout().h};
    };
    auto drawn = [&](const Control& c) {
      return c.ParentFrame() == parent && IsVisual(c) && !c.Handle() && c.Visible();
    };
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      const Control& frame = **it;
      if (frame.GetKind() != Kind::Shapeframe || !drawn(frame)) continue;
      const RECT place = placeOf(frame);
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
      frame.DrawWithoutWindow(dc, place);
      drawInside(frame.Name(), POINT{place.left, place.top});
      RestoreDC(dc, saved);
    }
    for (const auto& c : controls) {
      if (c->GetKind() == Kind::Shapeframe || !drawn(*c)) continue;
      const RECT place = placeOf(*c);
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
      c->DrawWithoutWindow(dc, place);
      RestoreDC(dc, saved);
    }
  };
  drawInside("", POINT{0, 0});
}

}  // namespace kit
