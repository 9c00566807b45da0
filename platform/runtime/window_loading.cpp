// Loading windows from their layouts and running their message loops.
#include "platform/runtime/window_loading.h"

#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/kit/kit.h"
#include "platform/kit/kit_internal.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime.h"
#include "platform/gbk_literal.h"

namespace rt {

namespace {

// Windows loaded and not yet destroyed; RunMessageLoop runs while any is left.
std::atomic<int> loadedWindows{0};
// The thread whose RunMessageLoop is running, 0 while none is.
std::atomic<DWORD> loopThread{0};

void TrackLoaded(kit::Window& window) {
  ++loadedWindows;
  kit::WindowFactory::AddAfterDestroy(window, [] {
    if (--loadedWindows != 0) return;
    // The loop ends with the last window. It is told by a quit rather than
    // by the count alone, so that a wait dispatching messages inside it (the
    // home page's picture wait) ends at once too, instead of keeping the
    // program, its hotkeys and its downloads alive until the wait is over.
    // Without a running loop nobody would take the quit.
    if (loopThread == GetCurrentThreadId()) {
      PostQuitMessage(0);
    } else {
      PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes a loop waiting in GetMessage
    }
  });
}

// What can wait until the player sees the window comes after it shows and
// paints: its icons, the shown handler (which may take the icon for the
// tray), then the windows of the controls that start hidden, before any
// input or timer of the window is handled.
void Show(kit::Window& window) {
  HWND hwnd = window.Handle();
  if (!hwnd) return;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  SetForegroundWindow(hwnd);
  kit::SetWindowIcons(window);
  kit::Fire(window.onShown);
  kit::CreateRemainingControls(window);
  if (window.Alive()) SetPropW(hwnd, kit::kWindowReadyProperty, reinterpret_cast<HANDLE>(1));
}

}  // namespace

kit::Window* LoadStartWindow(const kit::WindowSpec& layout, const std::function<void(kit::Window&)>& onCreated) {
  kit::Window* window = kit::CreateWindowFromSpec(layout, onCreated);
  if (!window) {
    // An end like any other: the end routines run before the process goes.
    rt::EndOnRuntimeError("载入启动窗口失败"_gbk);
    return nullptr;  // only while another error is being reported, which ends the program
  }
  TrackLoaded(*window);
  Show(*window);
  return window;
}

void RunMessageLoop() {
  loopThread = GetCurrentThreadId();
  MSG msg;
  while (loadedWindows > 0) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;  // WM_QUIT, or no queue to read
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  loopThread = 0;
  // The quit the last window posted may still wait, handed back by a wait
  // that ended on it just before this loop saw no window left. It was this
  // loop's; left there, it would end the first box of the tear-down at once.
  PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

bool DelayWithEvents(int milliseconds, const kit::Window& served) {
  return DelayWithEvents(milliseconds, [&served] { return served.Alive(); });
}

bool LoadWindow(const kit::WindowSpec& layout, const std::function<void(kit::Window&)>& onCreated, bool modal) {
  kit::Window* window = kit::CreateWindowFromSpec(layout, onCreated);
  if (!window) return false;
  TrackLoaded(*window);
  if (!modal) {
    Show(*window);
    return true;
  }

  // The other windows are enabled again just before this one goes, so that
  // Windows can hand the activation back to one of them.
  struct Modality {
    std::vector<HWND> disabled;
    bool released = false;
    void Release() {
      if (released) return;
      released = true;
      rt::EnableWindowsAgain(disabled);
    }
  };
  auto modality = std::make_shared<Modality>();
  modality->disabled = rt::DisableOtherWindows(window->Handle());
  kit::WindowFactory::AddBeforeDestroy(*window, [modality] { modality->Release(); });

  Show(*window);
  MSG msg;
  while (window->Alive()) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  modality->Release();
  return true;
}

void DestroyWindowUnit(kit::Window* window) {
  // Later, by the window's own loop, even when asked on its own thread;
  // nothing for a window already gone.
  if (window) kit::PostToWindow(*window, [window] { kit::WindowFactory::Destroy(*window); });
}

}  // namespace rt
