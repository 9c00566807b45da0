// A control's name together with its kind: what a page writes once and then
// uses both for its layout row and for finding the control in its window,
// so the two cannot name different controls or different kinds. No Win32
// call; page layouts stay platform-free.
#pragma once
#include <string>
#include <string_view>

#include "platform/kit/layout.h"

namespace kit {

class Control;
class Label;
class Choicebox;
class Button;
class Superbutton;
class Picture;
class Editbox;
class Progressbar;
class Shapeframe;
class Listbox;
class Timer;
class FileDialog;
class ZipControl;

template <typename T>
inline constexpr bool kIsControlKind = false;
template <typename T>
inline constexpr Kind kKindOf = Kind::Label;

#define KELDRA_KIT_KIND(Class)                        \
  template <>                                         \
  inline constexpr bool kIsControlKind<Class> = true; \
  template <>                                         \
  inline constexpr Kind kKindOf<Class> = Kind::Class;
KELDRA_KIT_KIND(Label)
KELDRA_KIT_KIND(Choicebox)
KELDRA_KIT_KIND(Button)
KELDRA_KIT_KIND(Superbutton)
KELDRA_KIT_KIND(Picture)
KELDRA_KIT_KIND(Editbox)
KELDRA_KIT_KIND(Progressbar)
KELDRA_KIT_KIND(Shapeframe)
KELDRA_KIT_KIND(Listbox)
KELDRA_KIT_KIND(Timer)
KELDRA_KIT_KIND(FileDialog)
KELDRA_KIT_KIND(ZipControl)
#undef KELDRA_KIT_KIND

template <typename T>
struct Name {
  static_assert(kIsControlKind<T>, "a control name carries one of the kit's control kinds");
  static constexpr Kind kind = kKindOf<T>;
  std::string_view text;  // GBK, as the layout names the control
};

// A layout row: place relative to the parent (the client area, or the frame
// named by `parent`), caption or initial text, initial states.
template <typename T>
ControlSpec Row(Name<T> name, int x, int y, int w, int h, std::string_view text = {}, uint32_t flags = 0,
                std::string_view parent = {}) {
  ControlSpec row{};
  row.kind = Name<T>::kind;
  row.name = std::string(name.text);
  row.x = x;
  row.y = y;
  row.w = w;
  row.h = h;
  row.text = std::string(text);
  row.parent = std::string(parent);
  row.flags = flags;
  return row;
}

// A non-visual control's row.
template <typename T>
ControlSpec Row(Name<T> name) {
  return Row(name, 0, 0, 0, 0);
}

// The control in the window; a control the window lacks, or of another
// kind, ends the program with the kit's fatal box naming it (Window::Get),
// so a page bound at start-up cannot run with a control missing.
template <typename T, typename W>
T& Bind(const W& window, Name<T> name) {
  return window.template Get<T>(name.text);
}

}  // namespace kit
