// A window layout as data: the window's frame and every control it holds,
// with places, sizes and initial states. Windows are created from these.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit {

enum class Kind : uint8_t {
  Label,        // LabelEx: caption text, movable left edge
  Choicebox,    // ChoiceboxEx: check box with its own text
  Button,       // ButtonEx: push button
  Superbutton,  // SuperbuttonEx: large button with a selected look
  Picture,      // PictureEx: PNG, JPEG or GIF (animated GIFs play)
  Editbox,      // EditboxEx: one line or multi-line text box
  Progressbar,  // ProgressbarEx: position 0-100
  Shapeframe,   // ShapeframeEx: a drawn frame that holds and clips controls
  Listbox,      // ListboxEx: a list of texts, current index from 1
  Timer,        // non-visual: periodic event on the UI thread
  FileDialog,   // non-visual: the common open/save dialog
  ZipControl,   // non-visual: the ZIP extraction component's control
};

// Initial states and options of a control.
enum ControlFlags : uint32_t {
  kHidden = 1u << 0,      // created invisible
  kSelected = 1u << 1,    // Superbutton: created with the selected look
  kChecked = 1u << 2,     // Choicebox: created checked
  kDisabled = 1u << 3,    // created disabled
  kMultiline = 1u << 4,   // Editbox: several lines, not wrapped; scroll bars
  kKeyCapture = 1u << 5,  // Editbox: typing enters nothing; only the key-down event acts
};

struct ControlSpec {
  Kind kind = Kind::Label;
  std::string name{};  // the layout's name, GBK (for example "编辑框EX1")
  int x = 0, y = 0;    // relative to the parent: the client area, or the frame
  int w = 0, h = 0;
  std::string text{};  // GBK caption or initial text; a FileDialog's title
  std::string parent{};  // name of the Shapeframe that holds it; empty: the window
  uint32_t flags = 0;

  // Kind-specific settings; the other kinds ignore them.
  int period = 0;                     // Timer: running at this period (ms) from creation; 0 stopped
  std::span<const uint8_t> picture{}; // Picture: shown from creation (copied when the window is made)
  int dialogKind = 0;                 // FileDialog: 0 open, 1 save
  std::string filter{};               // FileDialog: the single file type, for example "*.lua"
  std::string defaultExt{};           // FileDialog: without the dot, for example "lua"
  std::string fileName{};             // FileDialog: the name proposed at first use
};

// A control's Win32 id is its index in the layout plus this; code outside
// the program (tests driving it) finds a control's window by that id.
inline constexpr int kFirstControlId = 100;

// A picture control's window answers this message, also when it comes from
// another process, so that code outside the program can tell which picture
// is shown and that it plays: wParam 0 gives the frame count of the picture
// shown (0 for none), wParam 1 the index of the frame shown.
inline constexpr unsigned kPictureQueryMessage = 0x8000 + 0x4B2;  // WM_APP + 0x4B2

struct WindowSpec {
  std::string name;   // the layout's name of the window
  std::string title;  // GBK caption
  int x = 0, y = 0, w = 0, h = 0;  // outer place and size on the screen
  std::vector<ControlSpec> controls;
};

}  // namespace kit
