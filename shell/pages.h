// Page switching: the six page buttons show one page at a time by the
// visibility of its controls and the selected look of its button.
#pragma once
#include "shell/page_sets.h"

namespace kit {
class Window;
}

// Hides every page control but the home page's three; once, at start-up.
void HideAllPages(kit::Window& mainWindow);
void ShowPage(kit::Window& mainWindow, MainWindowPage page);
// Binds the six page buttons; once, at start-up.
void BindPageButtons(kit::Window& mainWindow);
