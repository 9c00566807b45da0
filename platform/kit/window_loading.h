// Loading windows from their layouts and running their message loops.
#pragma once
#include <functional>

#include "platform/kit/layout.h"

namespace kit {
class Window;
}

namespace rt {

// Creates the start window; `onCreated` runs inside the call, before the
// window is shown. When the window cannot be created the run time reports
// "载入启动窗口失败" and ends the program.
kit::Window* LoadStartWindow(const kit::WindowSpec& spec, const std::function<void(kit::Window&)>& onCreated);
// Dispatches messages until no loaded window is left.
void RunMessageLoop();
// Loads a further window; `onCreated` runs inside the call. Modal: every other
// top-level window of the process is disabled, the call loops until the
// window is destroyed, then they are enabled again.
bool LoadWindow(const kit::WindowSpec& spec, const std::function<void(kit::Window&)>& onCreated, bool modal);
// From any thread: the window is destroyed later by its own thread's message
// loop, without asking onCanClose.
void DestroyWindowUnit(kit::Window* window);

}  // namespace rt
