// The control kit: windows and controls created from a layout (layout.h),
// addressed by their layout names, with states and events.
//
// Rules every control keeps:
// - Texts are GBK; they are shown through the wide Win32 functions.
// - A write from code shows at once and raises no event. A write from a
//   thread other than the window's is carried out on the window's thread
//   (posted), but a read right after it already gives the new value.
// - A read gives the current value and is safe from any thread: states are
//   kept by the kit under a lock, and the player's changes update them on the
//   UI thread, so a read never waits for the UI thread.
// - Events run on the UI thread (the thread that created the window). A
//   missing handler does nothing.
//
// Lifetime: a Window and its controls, once created, live until the process
// ends. When the window is gone (destroyed by the player, by
// rt::DestroyWindowUnit or otherwise) reads still give the last states,
// writes change the states but show nothing, and no event comes any more.
// So code on any thread may keep a Window* or a control reference for as
// long as it likes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/layout.h"

namespace kit {

class Window;
struct PictureFrames;
// Only the kit can make one (kit_internal.h): controls and windows are made
// by the kit from a layout, never by the program.
struct MadeByKit;

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Window& Owner() const { return owner_; }
  HWND Handle() const;  // 0 for non-visual controls and once the window is gone
  const std::string& ParentFrame() const { return layout_.parent; }  // empty: on the window itself

  bool Visible() const;
  void SetVisible(bool visible);
  bool Disabled() const;
  void SetDisabled(bool disabled);

  // The kit's side, used by the kit's own code on the window's thread; the
  // program has no use for it.
  const ControlSpec& Layout() const { return layout_; }
  int Id() const { return id_; }
  void SetHandle(HWND hwnd);  // under the state lock
  // Apply, as the kit's own writing: notifications it causes raise no event.
  void ApplyStates(unsigned what);
  virtual HWND CreateNative(HWND parent);  // nullptr for a non-visual control
  virtual void Apply(unsigned what);       // pushes the named states to the Win32 control
  virtual void OnCommand(int code) {}      // a WM_COMMAND notification from the control
  virtual void OnWindowGone() {}           // after the window is destroyed
  // Draws the control into `place` of `dc` as its Win32 window would show
  // it, for its window's first view before the control's window exists;
  // false, drawing nothing, for a kind the kit does not draw so. With a null
  // dc it only tells which. A kind that draws so has one routine for its
  // look, Draw, which its own window paints with too.
  virtual bool DrawWithoutWindow(HDC dc, const RECT& place) const { return false; }
  // A message to the control's window: the kit's own window classes send
  // theirs here, and so does the edit box's subclass. Each kind with a
  // window of its own kind of behaviour overrides it.
  virtual LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 protected:
  Control(Window& owner, const ControlSpec& layout, int id);

  // Shows the states named by `what` (kit-internal state bits) on the
  // window's thread, at once or by a message posted to it; there, what the
  // write brought into sight gets its window (control_windows.cpp).
  void Commit(unsigned what);
  // The one way a property is written: `change` runs under the kit's state
  // lock (it may give false for "nothing changed"), then the states named
  // by `what` are shown (Commit).
  template <typename Change>
  void Write(unsigned what, Change change);
  // Copies of states taken together under the lock: one value, or a tuple
  // of several.
  template <typename... T>
  auto Read(const T&... states) const;
  bool OnUiThread() const;

  Window& owner_;
  Kind kind_;
  std::string name_;
  ControlSpec layout_;  // place, size, initial text and settings from the layout
  int id_;            // Win32 control id; also the index into the window's controls + kFirstId
  HWND hwnd_ = nullptr;
  // Whether the kit itself is writing to the Win32 control right now (UI
  // thread only): notifications it causes are not the player's and raise no
  // event.
  bool applying_ = false;
  // States; guarded by the kit's state lock.
  bool visible_ = true;
  bool disabled_ = false;
};

class Label : public Control {
 public:
  Label(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  std::string Text() const;
  void SetText(std::string_view gbk);
  int Left() const;  // pixels, relative to the parent
  void SetLeft(int left);

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  bool DrawWithoutWindow(HDC dc, const RECT& place) const override;
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  // The text filling `place`, as its window shows it (the window's own
  // text and enabled state there, the kit's states in the first view).
  void Draw(HDC dc, const RECT& place, const std::wstring& text, bool disabled) const;
  std::string text_;
  int left_;
};

class Choicebox : public Control {
 public:
  Choicebox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  bool Checked() const;
  void SetChecked(bool checked);
  std::string Text() const;
  std::function<void()> onClick;  // after the checked state has changed

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  void OnCommand(int code) override;
  bool checked_;
};

class Button : public Control {
 public:
  Button(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  std::string Text() const;
  std::function<void()> onClick;

 protected:
  HWND CreateNative(HWND parent) override;
  void OnCommand(int code) override;
};

// The selected look is drawn by the kit, so nothing in Win32 tells it; the
// kit also marks a Superbutton's window with this property (handle 1) while
// the look is on, so that another process (a test driving the program) can
// read it with GetPropW. Absent: the plain look.
inline constexpr wchar_t kSelectedLookProperty[] = L"Keldra.Kit.SelectedLook";

class Superbutton : public Control {
 public:
  Superbutton(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  std::string Text() const;
  bool SelectedLook() const;
  void SetSelectedLook(bool selected);
  std::function<void()> onClick;

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  void OnCommand(int code) override;
  bool DrawWithoutWindow(HDC dc, const RECT& place) const override;
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  // The button's face filling `place`, as its window shows it; its window
  // paints with this too.
  void Draw(HDC dc, const RECT& place, bool pressed, bool disabled) const;
  bool selected_;
  // Whether the mouse or the space bar holds the button down, and whether it
  // shows pressed (UI thread).
  struct Held {
    bool mouse = false;
    bool key = false;
    bool pressedLook = false;
  } held_;
};

class Picture : public Control {
 public:
  Picture(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  // PNG, JPEG or GIF bytes; they are decoded when first needed (the control
  // shown or painted, or FrameCount asked), not before. A GIF of several
  // frames plays by its frame delays (looping) while it is visible, until
  // another picture is written. Empty or undecodable bytes show no picture.
  void SetPicture(std::span<const uint8_t> bytes);
  std::vector<uint8_t> PictureBytes() const;  // what was written last
  int FrameCount() const;                     // 0 without a (decodable) picture
  int CurrentFrame() const;                   // index of the frame shown

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  void OnWindowGone() override;
  bool DrawWithoutWindow(HDC dc, const RECT& place) const override;
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  // The current frame scaled to `place`; the background where there is no
  // picture. Its window paints with this too.
  void Draw(HDC dc, const RECT& place) const;
  // The animation's next frame, on its window's timer.
  void NextFrame(HWND hwnd);
  // The frames of bytes_, decoded when first needed.
  std::shared_ptr<PictureFrames> DecodedFrames() const;
  std::vector<uint8_t> bytes_;
  mutable std::shared_ptr<PictureFrames> frames_;
  mutable bool decoded_ = false;  // frames_ is what bytes_ decode to (null: undecodable)
  uint64_t generation_ = 0;       // counts writes, so a decode never installs stale frames
  int frame_ = 0;
};

class Editbox : public Control {
 public:
  Editbox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  std::string Text() const;
  void SetText(std::string_view gbk);
  // position -1 appends; otherwise a 0-based byte position in the text
  // (beyond the end appends).
  void InsertText(int position, std::string_view gbk);
  // Key down in the box: virtual key and shift state (1 Shift, 2 Ctrl, 4 Alt).
  // The box still gets the key afterwards, unless it was made with
  // kKeyCapture: then typing enters nothing and the box holds only what the
  // handler wrote.
  std::function<void(int virtualKey, int shiftState)> onKeyDown;

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  void OnCommand(int code) override;
  // Through the box's subclass: the key-down event, and a capture box's
  // refusal of typed text.
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  std::string text_;
};

class Progressbar : public Control {
 public:
  Progressbar(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  int Position() const;
  void SetPosition(int position);  // clamped to 0-100

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  int position_ = 0;
};

// A drawn frame; the controls that name it as parent are its child windows,
// placed relative to it and clipped by it. It lies behind its siblings.
class Shapeframe : public Control {
 public:
  Shapeframe(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);

 protected:
  HWND CreateNative(HWND parent) override;
  bool DrawWithoutWindow(HDC dc, const RECT& place) const override;
  // Its children's notifications go to the window's dispatch.
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  // The frame's face (background and rounded border) filling `place`; its
  // window paints with this too.
  void Draw(HDC dc, const RECT& place) const;
};

class Listbox : public Control {
 public:
  Listbox(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  int Count() const;
  std::string ItemText(int index) const;  // index from 1; "" outside
  int CurrentIndex() const;               // from 1; 0 when nothing is chosen
  void SetCurrentIndex(int index);        // 0 (or any index outside the list) clears the choice
  // Inserts before the 1-based index; an index below 1 or above the count
  // plus 1 appends. Gives the index used.
  int InsertItem(int index, std::string_view gbk);
  // The player chose an item by mouse or keyboard; the current index names it.
  std::function<void()> onItemChosen;

 protected:
  HWND CreateNative(HWND parent) override;
  void Apply(unsigned what) override;
  void OnCommand(int code) override;
  std::vector<std::string> items_;
  int index_ = 0;
};

// A periodic event on the UI thread (a timer of the owner window).
class Timer : public Control {
 public:
  Timer(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  int Period() const;  // 0 when stopped
  // A new period restarts the count; 0 or less stops the timer; the period
  // already set changes nothing.
  void SetPeriod(int milliseconds);
  std::function<void()> onTick;

 protected:
  void Apply(unsigned what) override;
  void OnWindowGone() override;
  int period_ = 0;
};

// The common open and save dialog. Its fields are the UI thread's: set them,
// then Open().
class FileDialog : public Control {
 public:
  FileDialog(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
  enum DialogKind { kOpen = 0, kSave = 1 };
  int kind = kOpen;
  std::string title;       // GBK
  std::string filter;      // GBK, the single file type, for example "*.lua"
  std::string defaultExt;  // without the dot, for example "lua"
  std::string fileName;    // proposed name; after a confirmed dialog, the path chosen
  // Runs the dialog modally on the calling thread; true when confirmed.
  bool Open();
};

// Stands for the ZIP extraction component in the layout; it has no
// behaviour of its own (extraction is a function of its own component).
class ZipControl : public Control {
 public:
  ZipControl(Window& owner, const ControlSpec& layout, int id, const MadeByKit&);
};

class Window {
 public:
  // Made by CreateWindowFromSpec, with its controls from the layout.
  Window(const WindowSpec& layout, const MadeByKit&);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const { return name_; }
  HWND Handle() const;  // 0 once the window is gone
  bool Alive() const;   // created and not yet destroyed
  DWORD ThreadId() const { return threadId_; }  // the window's (UI) thread
  std::string Title() const;

  Control* Find(std::string_view name) const;
  template <typename T>
  T& Get(std::string_view name) const;  // the control must exist and be a T
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Asked when the player tries to close the window (close button, Alt+F4,
  // WM_CLOSE); false keeps it open.
  std::function<bool()> onCanClose;
  // After the window is gone (WM_NCDESTROY), on the UI thread.
  std::function<void()> onDestroyed;
  // Once, when a loaded window has first shown and painted (rt::LoadWindow,
  // rt::LoadStartWindow), on the UI thread: for what the player need not
  // wait for before seeing the window.
  std::function<void()> onShown;

  // The kit's own state of the window (kit_internal.h).
  struct Internals;
  Internals& Kit() const { return *internals_; }

 private:
  std::string name_;
  std::string title_;
  DWORD threadId_ = 0;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<Internals> internals_;
};

// The one way to hand work to a window's (UI) thread (platform/runtime/
// tasks.h): from any thread, the window's own included, the task runs later
// on that thread, from its message loop, after what was posted to the window
// before it; tasks run in the order posted. False, the task freed and never
// run, when the window is gone; the tasks still queued when it goes are
// freed too. A task that throws is a run-time error.
bool PostToWindow(Window& window, std::function<void()> task);

// Makes the kit ready (window classes, colours, fonts); once per process.
// Creating the first window calls it; calling it again does nothing.
void InitKit();

// Creates a window and its controls from the layout, hidden, on the calling
// thread (which becomes the window's UI thread). Where controls overlap, a
// later one of the layout lies above an earlier one; frames lie behind.
// `onCreated` runs before the window is shown, so it can bind handlers and
// set states. The controls' own windows come as late as they can
// (control_windows.cpp): a window whose first view the kit can draw itself
// (frames, labels, owner-drawn buttons, pictures) shows before any of them
// exists, else those seen are made after onCreated; once it has shown,
// CreateRemainingControls makes the rest of those seen, before any input,
// and from then on a control gets its window when it first comes into
// sight (its page or frame shown, a label moved into view). Until then a
// control keeps every state written to it and shows it then. The window's
// icons wait too, for SetWindowIcons: the window has no caption, so only
// the taskbar shows them. Gives nullptr when the window cannot be made (a
// control naming an unknown frame, or Win32 refusing the window); a control
// Win32 refuses is left without its window and noted in the debug output.
Window* CreateWindowFromSpec(const WindowSpec& layout, const std::function<void(Window&)>& onCreated);
// Gives the window the program's icon (resource 1, else the system's
// application icon), big and small (UI thread).
void SetWindowIcons(Window& window);
// Once the window has shown: makes the Win32 windows of the controls seen
// that have none yet, and from then on those of controls as they come into
// sight (UI thread). Nothing when the window is gone.
void CreateRemainingControls(Window& window);
// Set on a loaded window (handle 1) once it has shown, its shown handler has
// run and every control seen has its Win32 window, so that another process
// (a test driving the program) can tell when the window is complete.
inline constexpr wchar_t kWindowReadyProperty[] = L"Keldra.Kit.WindowReady";

// The kit's message box: built on the calling thread (any thread), with every
// other visible top-level window of the process disabled while it is shown;
// it runs its own loop on that thread and returns the button pressed (IDOK
// ...). style as MessageBox (64 = information icon). It is the program's one
// box (rt::ShowMessageBox), modal for the whole program.
int KitMessageBox(std::string_view text, unsigned style, std::string_view title);

// Ends the program with the system's fatal-error box naming the control:
// code asked for a control the window does not hold, or not of that kind.
[[noreturn]] void MissingControl(std::string_view name);

template <typename T>
T& Window::Get(std::string_view name) const {
  Control* c = Find(name);
  T* t = dynamic_cast<T*>(c);
  if (!t) MissingControl(name);
  return *t;
}

}  // namespace kit
