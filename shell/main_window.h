// The main window: loading it and its own handlers.
#pragma once

namespace kit {
class Window;
}

// The main window while it exists; null before it is loaded and after it is gone.
kit::Window* MainWindow();

// The created event of the main window; runs inside its loading, before the
// message loop starts.
void OnMainWindowCreated(kit::Window& window);
// Once the main window has shown: the start pages open and the tray icon
// with its two balloons is added.
void OnMainWindowShown(kit::Window& window);

// 退出辅助: ends the program at once; the tear-down runs first.
void OnExitButtonClick();
