// The hud skin page's handlers on the main window.
#pragma once

namespace kit {
class Window;
}

// Binds the page's handlers; called once by the main window's start-up.
void BindHudPage(kit::Window& mainWindow);
