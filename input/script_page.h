// The custom-combo page: script editor, script files, run switch.
#pragma once

namespace kit {
class Window;
}

// Binds the page's handlers; once, at start-up.
void BindScriptPage(kit::Window& mainWindow);
