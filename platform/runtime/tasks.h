// Work handed to a UI thread: the one way the program does it. A task is
// queued for a target and run later by the target's thread, from whatever
// message loop that thread runs (the program's, a modal window's, a message
// box's, a wait that dispatches messages), one task per message, in the
// order queued; all queues are drained by one routine (tasks.cpp). Targets
// differ only in when their tasks run:
// - a window (PostToWindow): after what was posted to the window before it,
//   from any thread; the kit's writes from worker threads and the requests to
//   destroy a window go this way;
// - the calling thread's idle turns (rt::RunWhenIdle, runtime.h): only when
//   that thread has nothing else to do.
// A task that throws is a run-time error (EndOnRuntimeError).
#pragma once
#include <windows.h>

#include <functional>

namespace rt {

// The message that runs a window's next task, one posted per task. A window
// that takes tasks hands it to RunNextTask.
constexpr UINT kMsgRunTask = WM_APP + 0x4B0;

// A window takes tasks between these two (WM_NCCREATE and WM_NCDESTROY):
// the tasks still queued when it closes its queue are freed, not run.
void OpenTaskQueue(HWND window);
void CloseTaskQueue(HWND window);
// From any thread, the window's own included (the task then runs later, not
// now). False when the window has no open queue (it is gone): the task is
// freed, not run.
bool PostToWindow(HWND window, std::function<void()> task);
// Runs the window's next task (its procedure, on kMsgRunTask).
void RunNextTask(HWND window);

}  // namespace rt
