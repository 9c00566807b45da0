// Loading windows from their layouts and running their message loops.
// Windows are loaded on the UI thread; the kit::Window objects live until the
// process ends (see kit.h), so a pointer to one may be kept on any thread.
#pragma once
#include <functional>

#include "platform/kit/layout.h"

namespace kit {
class Window;
}

namespace rt {

// Creates the start window; `onCreated` runs inside the call, before the
// window is shown. A window that cannot be created is a run-time error,
// "载入启动窗口失败" (rt::EndOnRuntimeError): the error box, then the end,
// with the end routines as on any other way out.
kit::Window* LoadStartWindow(const kit::WindowSpec& layout, const std::function<void(kit::Window&)>& onCreated);
// Dispatches messages until no loaded window is left (or WM_QUIT comes).
// When the last window goes, a WM_QUIT tells the loop, and with it any wait
// that dispatches messages inside it (DelayWithEvents), which then ends.
void RunMessageLoop();
// DelayWithEvents (platform/runtime/runtime.h) for a wait that serves a
// window: it also ends as soon as the window is gone. False when it ended
// early.
bool DelayWithEvents(int milliseconds, const kit::Window& served);
// Loads a further window; `onCreated` runs inside the call; false when it
// cannot be created. Modal: every other visible top-level window of the
// process is disabled, the call runs a message loop until the window is
// destroyed, then enables them again (just before the window goes). Not
// modal: the window is shown and the call returns.
bool LoadWindow(const kit::WindowSpec& layout, const std::function<void(kit::Window&)>& onCreated, bool modal);
// From any thread: the window is destroyed later by its own thread's message
// loop, without asking onCanClose. Nothing for a window already gone.
void DestroyWindowUnit(kit::Window* window);

}  // namespace rt
