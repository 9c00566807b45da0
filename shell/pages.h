// Page switching: the six page buttons show one page at a time by the
// visibility of its controls and the selected look of its button. Nothing
// else records which page is current.
#pragma once
#include "shell/page_sets.h"

namespace kit {
class Window;
}

// Hides every page control but the home page's three; once, at start-up.
// The selected look stays as the layout gives it (辅助首页 selected).
void HideAllPages(kit::Window& mainWindow);
// The selected look on the page's button and off on the five others, then
// the page's visibility writes (PageVisibilityWrites). Check states, texts,
// selections, pictures and hotkeys stay as they are.
void ShowPage(kit::Window& mainWindow, MainWindowPage page);
// Binds the six page buttons, each to ShowPage with its own page; 退出辅助
// is the main window's own and takes no part. Once, at start-up.
void BindPageButtons(kit::Window& mainWindow);
