// The control kit: windows and controls created from a layout (layout.h),
// addressed by their layout names, with states and events.
//
// Rules every control keeps:
// - Texts are GBK; they are shown through the wide Win32 functions.
// - A write from code shows at once and raises no event.
// - A read gives the current value and is safe from any thread (states are
//   kept by the kit under a lock; user changes update them on the UI thread).
// - Events run on the UI thread (the thread that created the window).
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

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Window& Owner() const { return owner_; }
  HWND Handle() const { return hwnd_; }  // 0 for non-visual controls

  bool Visible() const;
  void SetVisible(bool visible);
  bool Disabled() const;
  void SetDisabled(bool disabled);

 protected:
  Control(Window& owner, const ControlSpec& spec);
  Window& owner_;
  Kind kind_;
  std::string name_;
  HWND hwnd_ = nullptr;
  bool visible_ = true;
  bool disabled_ = false;
  friend class Window;
};

class Label : public Control {
 public:
  std::string Text() const;
  void SetText(std::string_view gbk);
  int Left() const;  // pixels, relative to the parent
  void SetLeft(int left);
  using Control::Control;
};

class Choicebox : public Control {
 public:
  bool Checked() const;
  void SetChecked(bool checked);
  std::string Text() const;
  std::function<void()> onClick;  // after the checked state has changed
  using Control::Control;
};

class Button : public Control {
 public:
  std::string Text() const;
  std::function<void()> onClick;
  using Control::Control;
};

class Superbutton : public Control {
 public:
  std::string Text() const;
  bool SelectedLook() const;
  void SetSelectedLook(bool selected);
  std::function<void()> onClick;
  using Control::Control;
};

class Picture : public Control {
 public:
  // PNG, JPEG or GIF bytes; a GIF of several frames plays by its frame
  // delays until another picture is written. Empty bytes clear the picture.
  void SetPicture(std::span<const uint8_t> bytes);
  std::vector<uint8_t> PictureBytes() const;  // what was written last
  int FrameCount() const;                     // 0 without a picture
  int CurrentFrame() const;                   // index of the frame shown
  using Control::Control;
};

class Editbox : public Control {
 public:
  std::string Text() const;
  void SetText(std::string_view gbk);
  // position -1 appends; otherwise a 0-based byte position in the text.
  void InsertText(int position, std::string_view gbk);
  // Key down in the box: virtual key and shift state (1 Shift, 2 Ctrl, 4 Alt).
  std::function<void(int virtualKey, int shiftState)> onKeyDown;
  using Control::Control;
};

class Progressbar : public Control {
 public:
  int Position() const;
  void SetPosition(int position);  // clamped to 0-100
  using Control::Control;
};

class Shapeframe : public Control {
 public:
  using Control::Control;
};

class Listbox : public Control {
 public:
  int Count() const;
  std::string ItemText(int index) const;  // index from 1; "" outside
  int CurrentIndex() const;               // from 1; 0 when nothing is chosen
  void SetCurrentIndex(int index);        // 0 clears the choice
  // Inserts before the 1-based index; an index below 1 or above the count
  // plus 1 appends. Gives the index used.
  int InsertItem(int index, std::string_view gbk);
  std::function<void()> onItemChosen;  // the current index names the item
  using Control::Control;
};

class Timer : public Control {
 public:
  int Period() const;
  // A new period restarts the count; 0 or less stops the timer; the period
  // already set changes nothing.
  void SetPeriod(int milliseconds);
  std::function<void()> onTick;
  using Control::Control;
};

class FileDialog : public Control {
 public:
  enum DialogKind { kOpen = 0, kSave = 1 };
  int kind = kOpen;
  std::string title;       // GBK
  std::string filter;      // GBK, for example "*.lua"
  std::string defaultExt;  // without the dot, for example "lua"
  std::string fileName;    // proposed name; after a confirmed dialog, the path chosen
  // Runs the dialog modally on the calling thread; true when confirmed.
  bool Open();
  using Control::Control;
};

class ZipControl : public Control {
 public:
  using Control::Control;
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const { return name_; }
  HWND Handle() const { return hwnd_; }
  std::string Title() const;

  Control* Find(std::string_view name) const;
  template <typename T>
  T& Get(std::string_view name) const;  // the control must exist and be a T
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Asked when the player tries to close the window; false keeps it open.
  std::function<bool()> onCanClose;
  // After the window is gone (WM_NCDESTROY), on the UI thread.
  std::function<void()> onDestroyed;

 private:
  Window() = default;
  std::string name_;
  HWND hwnd_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  friend class WindowFactory;
  friend class Control;
};

// Makes the kit ready (common controls, picture decoding); once per process.
// Creating the first window calls it; calling it again does nothing.
void InitKit();

// Creates a window and its controls from the layout, hidden. `onCreated`
// runs before the window is shown, so it can bind handlers and set states.
Window* CreateWindowFromSpec(const WindowSpec& spec, const std::function<void(Window&)>& onCreated);

// The kit's message box: built on the calling thread (any thread), with every
// other top-level window of the process disabled while it is shown; it runs
// its own loop on that thread and returns the button pressed (IDOK ...).
// style as MessageBox (64 = information icon).
int KitMessageBox(std::string_view text, unsigned style, std::string_view title);

template <typename T>
T& Window::Get(std::string_view name) const {
  Control* c = Find(name);
  T* t = dynamic_cast<T*>(c);
  if (!t) {
    std::string msg = "kit: no control " + std::string(name) + " of that kind";
    FatalAppExitA(0, msg.c_str());
  }
  return *t;
}

}  // namespace kit
