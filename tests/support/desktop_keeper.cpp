// Keeps the test display's Wine desktop open. Wine closes a virtual desktop
// about a second after the last program using it has ended, and a program
// that starts while it closes gets a desktop window that is already gone
// (its first window fails with an X BadWindow error). Between two test
// programs there can be such a moment, so the Wine environment of a build
// folder (scripts/wine-env.sh) runs this program beside its desktop: it uses
// the desktop, shows nothing, and waits until the environment is stopped.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A window of no size that is never shown ties the process to the desktop.
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
