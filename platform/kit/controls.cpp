// The kit's controls: states under the kit's lock, pushed to their Win32
// controls on the window's thread, and the player's changes taken back.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "platform/gbk.h"
#include "platform/kit/kit_internal.h"
#include "platform/kit/selected_object.h"
#include "platform/runtime/unique_handle.h"

namespace kit {

namespace {

std::string WindowTextGbk(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return WideToGbk(text);
}

int ShiftState() {
  int state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= 1;
  if (GetKeyState(VK_CONTROL) < 0) state |= 2;
  if (GetKeyState(VK_MENU) < 0) state |= 4;
  return state;
}

}  // namespace

// --- Control --------------------------------------------------------------

Control::Control(Window& owner, const ControlSpec& layout, int id)
    : owner_(owner),
      kind_(layout.kind),
      name_(layout.name),
      layout_(layout),
      id_(id),
      visible_((layout.flags & kHidden) == 0),
      disabled_((layout.flags & kDisabled) != 0) {
  layout_.picture = {};  // the bytes are the layout's; the picture keeps a copy
}

Control::~Control() = default;

HWND Control::Handle() const { return Read(hwnd_); }

bool Control::Visible() const { return Read(visible_); }

void Control::SetVisible(bool visible) {
  Write(kStateVisible, [&] { visible_ = visible; });
}

bool Control::Disabled() const { return Read(disabled_); }

void Control::SetDisabled(bool disabled) {
  Write(kStateDisabled, [&] { disabled_ = disabled; });
}

bool Control::OnUiThread() const { return GetCurrentThreadId() == owner_.ThreadId(); }

void Control::SetHandle(HWND hwnd) {
  std::lock_guard lock(StateLock());
  hwnd_ = hwnd;
}

void Control::ApplyStates(unsigned what) {
  const bool was = applying_;
  applying_ = true;
  Apply(what);
  applying_ = was;
}

LRESULT Control::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void Control::Commit(unsigned what) {
  if (!owner_.Alive()) return;  // the window is gone: the state is kept, nothing shows it
  if (OnUiThread()) {
    ApplyStates(what);
    StatesShown(*this, what);
    return;
  }
  // Shown by the window's thread, in the order written; dropped if the
  // window goes first.
  PostToWindow(owner_, [this, what] {
    ApplyStates(what);
    StatesShown(*this, what);
  });
}

HWND Control::CreateNative(HWND) { return nullptr; }

void Control::Apply(unsigned what) {
  const auto [hwnd, visible, disabled] = Read(hwnd_, visible_, disabled_);
  if (!hwnd) return;  // kept until its window is made (control_windows.cpp)
  if (what & kStateVisible) ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
  if (what & kStateDisabled) EnableWindow(hwnd, !disabled);
}

// --- Label ----------------------------------------------------------------

namespace {

// A label with room for two lines wraps its text; a one-line label (the
// scrolling line among them) keeps it on its line and is clipped.
bool Wraps(const ControlSpec& layout) { return layout.h >= 2 * UiLineHeight(); }

}  // namespace

Label::Label(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id), text_(layout.text), left_(layout.x) {}

HWND Label::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, kLabelClass, 0, 0, GbkToWide(layout_.text), visible_, disabled_);
}

// A left-aligned text, as the system's static control paints one: filled
// with the window's background, the text opaque over it, grey while the
// label is disabled. Its window paints the same way the text it holds.
void Label::Draw(HDC dc, const RECT& place, const std::wstring& text, bool disabled) const {
  FillRect(dc, &place, BackBrush());
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kBackColor);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : kTextColor);
  SelectedObject font(dc, UiFont());
  RECT rc = place;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
            DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX | (Wraps(layout_) ? DT_WORDBREAK : 0));
}

bool Label::DrawWithoutWindow(HDC dc, const RECT& place) const {
  if (dc) Draw(dc, place, GbkToWide(Text()), Disabled());
  return true;
}

std::string Label::Text() const { return Read(text_); }

void Label::SetText(std::string_view gbk) {
  Write(kStateText, [&] { text_ = gbk; });
}

int Label::Left() const { return Read(left_); }

void Label::SetLeft(int left) {
  Write(kStateLeft, [&] { left_ = left; });
}

void Label::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, text, left] = Read(hwnd_, text_, left_);
  if (!hwnd) return;
  if (what & kStateText) SetWindowTextW(hwnd, GbkToWide(text).c_str());
  if (what & kStateLeft) {
    SetWindowPos(hwnd, nullptr, left, layout_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// --- Choicebox ------------------------------------------------------------

Choicebox::Choicebox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&)
    : Control(owner, layout, id), checked_((layout.flags & kChecked) != 0) {}

HWND Choicebox::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                           GbkToWide(layout_.text), visible_, disabled_);
}

bool Choicebox::Checked() const { return Read(checked_); }

void Choicebox::SetChecked(bool checked) {
  Write(kStateChecked, [&] { checked_ = checked; });
}

std::string Choicebox::Text() const { return layout_.text; }

void Choicebox::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, checked] = Read(hwnd_, checked_);
  if (hwnd && (what & kStateChecked)) SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Choicebox::OnCommand(int code) {
  if (code != BN_CLICKED || applying_) return;
  bool checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  {
    std::lock_guard lock(StateLock());
    checked_ = checked;
  }
  Fire(onClick);
}

// --- Button ---------------------------------------------------------------

Button::Button(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {}

HWND Button::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0,
                           GbkToWide(layout_.text), visible_, disabled_);
}

std::string Button::Text() const { return layout_.text; }

void Button::OnCommand(int code) {
  if (code == BN_CLICKED && !applying_) Fire(onClick);
}

// --- Superbutton ----------------------------------------------------------

Superbutton::Superbutton(Window& owner, const ControlSpec& layout, int id, const MadeByKit&)
    : Control(owner, layout, id), selected_((layout.flags & kSelected) != 0) {}

HWND Superbutton::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, kButtonClass, WS_TABSTOP, 0,
                           GbkToWide(layout_.text), visible_, disabled_);
}

std::string Superbutton::Text() const { return layout_.text; }

bool Superbutton::SelectedLook() const { return Read(selected_); }

void Superbutton::SetSelectedLook(bool selected) {
  Write(kStateSelected, [&] { selected_ = selected; });
}

void Superbutton::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, selected] = Read(hwnd_, selected_);
  if (hwnd && (what & kStateSelected)) {
    if (selected) {
      SetPropW(hwnd, kSelectedLookProperty, reinterpret_cast<HANDLE>(1));
    } else {
      RemovePropW(hwnd, kSelectedLookProperty);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

bool Superbutton::DrawWithoutWindow(HDC dc, const RECT& place) const {
  if (dc) Draw(dc, place, false, Disabled());
  return true;
}

void Superbutton::OnCommand(int code) {
  if (code == BN_CLICKED && !applying_) Fire(onClick);
}

void Superbutton::Draw(HDC dc, const RECT& place, bool pressed, bool disabled) const {
  bool selected = SelectedLook();
  COLORREF fill, border, text;
  if (disabled) {
    fill = RGB(226, 228, 232), border = RGB(190, 194, 200), text = RGB(150, 150, 150);
  } else if (selected) {
    fill = pressed ? RGB(30, 80, 150) : RGB(43, 103, 179), border = RGB(24, 66, 128), text = RGB(255, 255, 255);
  } else {
    fill = pressed ? RGB(196, 214, 238) : RGB(225, 234, 247), border = RGB(150, 172, 204), text = RGB(28, 58, 100);
  }
  RECT rc = place;
  FillRect(dc, &rc, BackBrush());
  {
    rt::UniqueGdiObject<HBRUSH> brush(CreateSolidBrush(fill));
    rt::UniqueGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, border));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject selectedPen(dc, pen.Get());
    RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, 10, 10);
  }

  std::wstring caption = GbkToWide(Text());
  if (pressed) OffsetRect(&rc, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  SelectedObject font(dc, UiFont());
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rc,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// --- Editbox --------------------------------------------------------------

namespace {

LRESULT CALLBACK EditboxSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, EditboxSubclass, 1);
  Control* box = reinterpret_cast<Editbox*>(ref);
  try {
    return box->WindowMessage(hwnd, msg, wp, lp);
  } catch (...) {
    rt::EndOnRuntimeError();
    return 0;
  }
}

}  // namespace

LRESULT Editbox::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool capture = (layout_.flags & kKeyCapture) != 0;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Fire(onKeyDown, static_cast<int>(wp), ShiftState());
      // Keys that edit without a character: in a capture box only the
      // handler changes the text.
      if (capture && msg == WM_KEYDOWN && (wp == VK_DELETE || wp == VK_BACK || wp == VK_INSERT)) return 0;
      break;
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      if (capture) return 0;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

Editbox::Editbox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id), text_(layout.text) {}

HWND Editbox::CreateNative(HWND parent) {
  DWORD style = WS_TABSTOP;
  if (layout_.flags & kMultiline) {
    // Lines are not wrapped but scrolled sideways: wrapping lays a long line
    // out at a cost that grows with the square of its length (under Wine a
    // pasted line of 100,000 characters held the UI thread for minutes).
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  HWND hwnd = CreateChildWindow(this, parent, id_, layout_, L"EDIT", style, WS_EX_CLIENTEDGE, GbkToWide(layout_.text),
                                visible_, disabled_);
  if (hwnd) {
    SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no 32 K limit on the script editor
    SetWindowSubclass(hwnd, EditboxSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  return hwnd;
}

std::string Editbox::Text() const { return Read(text_); }

void Editbox::SetText(std::string_view gbk) {
  Write(kStateText, [&] { text_ = gbk; });
}

void Editbox::InsertText(int position, std::string_view gbk) {
  Write(kStateText, [&] {
    if (position < 0 || static_cast<size_t>(position) >= text_.size()) {
      text_ += gbk;
    } else {
      text_.insert(static_cast<size_t>(position), gbk);
    }
  });
}

void Editbox::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, text] = Read(hwnd_, text_);
  if (!hwnd || !(what & kStateText)) return;
  SetWindowTextW(hwnd, GbkToWide(text).c_str());
  if (layout_.flags & kMultiline) {
    // Show the end, where lines are added.
    int length = GetWindowTextLengthW(hwnd);
    SendMessageW(hwnd, EM_SETSEL, length, length);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
  }
}

void Editbox::OnCommand(int code) {
  if (code != EN_CHANGE || applying_) return;
  std::string text = WindowTextGbk(hwnd_);
  std::lock_guard lock(StateLock());
  text_ = std::move(text);
}

// --- Progressbar ----------------------------------------------------------

Progressbar::Progressbar(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {}

HWND Progressbar::CreateNative(HWND parent) {
  HWND hwnd = CreateChildWindow(this, parent, id_, layout_, PROGRESS_CLASSW, PBS_SMOOTH, 0, L"", visible_, disabled_);
  if (hwnd) SendMessageW(hwnd, PBM_SETRANGE32, 0, 100);
  return hwnd;
}

int Progressbar::Position() const { return Read(position_); }

void Progressbar::SetPosition(int position) {
  Write(kStatePosition, [&] { position_ = std::clamp(position, 0, 100); });
}

void Progressbar::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, position] = Read(hwnd_, position_);
  if (hwnd && (what & kStatePosition)) SendMessageW(hwnd, PBM_SETPOS, position, 0);
}

// --- Shapeframe -----------------------------------------------------------

Shapeframe::Shapeframe(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {}

HWND Shapeframe::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, kFrameClass, WS_CLIPCHILDREN, 0, L"", visible_, disabled_);
}

void Shapeframe::Draw(HDC dc, const RECT& place) const {
  FillRect(dc, &place, BackBrush());
  rt::UniqueGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, kFrameBorderColor));
  SelectedObject selectedPen(dc, pen.Get());
  SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, place.left, place.top, place.right, place.bottom, 8, 8);
}

bool Shapeframe::DrawWithoutWindow(HDC dc, const RECT& place) const {
  if (dc) Draw(dc, place);
  return true;
}

LRESULT Shapeframe::WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result;
  if (WindowFactory::ControlMessage(owner_, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      const PaintScope paint(hwnd);
      Draw(paint.Dc(), paint.Client());
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// --- Listbox --------------------------------------------------------------

Listbox::Listbox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {}

HWND Listbox::CreateNative(HWND parent) {
  return CreateChildWindow(this, parent, id_, layout_, L"LISTBOX",
                           LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                           WS_EX_CLIENTEDGE, L"", visible_, disabled_);
}

int Listbox::Count() const {
  std::lock_guard lock(StateLock());
  return static_cast<int>(items_.size());
}

std::string Listbox::ItemText(int index) const {
  std::lock_guard lock(StateLock());
  if (index < 1 || index > static_cast<int>(items_.size())) return {};
  return items_[static_cast<size_t>(index - 1)];
}

int Listbox::CurrentIndex() const { return Read(index_); }

void Listbox::SetCurrentIndex(int index) {
  Write(kStateIndex, [&] { index_ = (index < 1 || index > static_cast<int>(items_.size())) ? 0 : index; });
}

int Listbox::InsertItem(int index, std::string_view gbk) {
  int count, position, current;
  {
    std::lock_guard lock(StateLock());
    count = static_cast<int>(items_.size());
    position = (index < 1 || index > count + 1) ? count : index - 1;  // 0-based
    items_.insert(items_.begin() + position, std::string(gbk));
    if (index_ > position) ++index_;  // the chosen item moves down with the insert
    current = index_;
  }
  HWND hwnd = Handle();
  if (OnUiThread()) {
    if (hwnd) {
      bool was = applying_;
      applying_ = true;
      SendMessageW(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(position),
                   reinterpret_cast<LPARAM>(GbkToWide(gbk).c_str()));
      SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(current - 1), 0);
      applying_ = was;
    }
  } else {
    Commit(kStateItems | kStateIndex);
  }
  return position + 1;
}

void Listbox::Apply(unsigned what) {
  Control::Apply(what);
  const auto [hwnd, index] = Read(hwnd_, index_);
  if (!hwnd) return;
  if (what & kStateItems) {
    const std::vector<std::string> items = Read(items_);
    int top = static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0));
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
    for (const auto& item : items) {
      SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GbkToWide(item).c_str()));
    }
    SendMessageW(hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(top > 0 ? top : 0), 0);
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (what & (kStateIndex | kStateItems)) SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
}

void Listbox::OnCommand(int code) {
  if (code != LBN_SELCHANGE || applying_) return;
  int selected = static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
  {
    std::lock_guard lock(StateLock());
    index_ = selected >= 0 ? selected + 1 : 0;
  }
  Fire(onItemChosen);
}

// --- Timer ----------------------------------------------------------------

Timer::Timer(Window& owner, const ControlSpec& layout, int id, const MadeByKit&)
    : Control(owner, layout, id), period_(layout.period > 0 ? layout.period : 0) {}

int Timer::Period() const { return Read(period_); }

void Timer::SetPeriod(int milliseconds) {
  Write(kStatePeriod, [&] {
    const int period = milliseconds > 0 ? milliseconds : 0;
    if (period == period_) return false;  // the same period keeps its count going
    period_ = period;
    return true;
  });
}

void Timer::Apply(unsigned what) {
  if (!(what & kStatePeriod)) return;
  HWND top = owner_.Handle();
  int period = Period();
  if (!top) return;
  // Setting a timer id again restarts its count.
  if (period > 0) {
    SetTimer(top, static_cast<UINT_PTR>(id_), static_cast<UINT>(period), nullptr);
  } else {
    KillTimer(top, static_cast<UINT_PTR>(id_));
  }
}

void Timer::OnWindowGone() {
  std::lock_guard lock(StateLock());
  period_ = 0;
}

// --- non-visual controls --------------------------------------------------

FileDialog::FileDialog(Window& owner, const ControlSpec& layout, int id, const MadeByKit&)
    : Control(owner, layout, id),
      kind(layout.dialogKind),
      title(layout.text),
      filter(layout.filter),
      defaultExt(layout.defaultExt),
      fileName(layout.fileName) {}

ZipControl::ZipControl(Window& owner, const ControlSpec& layout, int id, const MadeByKit&) : Control(owner, layout, id) {}

// --- making controls ------------------------------------------------------

std::unique_ptr<Control> MakeControl(Window& window, const ControlSpec& layout, int id) {
  const MadeByKit kit;
  switch (layout.kind) {
    case Kind::Label: return std::unique_ptr<Control>(new Label(window, layout, id, kit));
    case Kind::Choicebox: return std::unique_ptr<Control>(new Choicebox(window, layout, id, kit));
    case Kind::Button: return std::unique_ptr<Control>(new Button(window, layout, id, kit));
    case Kind::Superbutton: return std::unique_ptr<Control>(new Superbutton(window, layout, id, kit));
    case Kind::Picture: return std::unique_ptr<Control>(new Picture(window, layout, id, kit));
    case Kind::Editbox: return std::unique_ptr<Control>(new Editbox(window, layout, id, kit));
    case Kind::Progressbar: return std::unique_ptr<Control>(new Progressbar(window, layout, id, kit));
    case Kind::Shapeframe: return std::unique_ptr<Control>(new Shapeframe(window, layout, id, kit));
    case Kind::Listbox: return std::unique_ptr<Control>(new Listbox(window, layout, id, kit));
    case Kind::Timer: return std::unique_ptr<Control>(new Timer(window, layout, id, kit));
    case Kind::FileDialog: return std::unique_ptr<Control>(new FileDialog(window, layout, id, kit));
    case Kind::ZipControl: return std::unique_ptr<Control>(new ZipControl(window, layout, id, kit));
  }
  return std::unique_ptr<Control>(new ZipControl(window, layout, id, kit));
}

}  // namespace kit
