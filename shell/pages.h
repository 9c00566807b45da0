// Page switching: the six page buttons show one page at a time by the
// visibility of its controls and the selected look of its button. Nothing
// else records which page is current.
#pragma once
#include <array>
#include <utility>
#include <vector>

#include "shell/page_sets.h"

namespace kit {
class Control;
class Superbutton;
class Window;
}  // namespace kit

// The page buttons and each page's visibility writes, with every control
// found once in the window (a control the window lacks ends the program
// there, at start-up, with the kit's fatal box naming it).
struct PageSwitch {
  std::array<kit::Superbutton*, kPageCount> buttons;  // in row order
  std::array<std::vector<std::pair<kit::Control*, bool>>, kPageCount> writes;

  static PageSwitch In(const kit::Window& mainWindow);
};

// Hides every page control but the home page's three; once, at start-up.
// The selected look stays as the layout gives it (辅助首页 selected).
void HideAllPages(const PageSwitch& pages);
// The selected look on the page's button and off on the five others, then
// the page's visibility writes (PageVisibilityWrites). Check states, texts,
// selections, pictures and hotkeys stay as they are.
void ShowPage(const PageSwitch& pages, MainWindowPage page);
// Binds the six page buttons, each to ShowPage with its own page; 退出辅助
// is the main window's own and takes no part. Once, at start-up.
void BindPageButtons(const PageSwitch& pages);
