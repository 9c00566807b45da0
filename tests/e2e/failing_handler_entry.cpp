// Keldra as it ships, but with one click handler of the main window that
// fails, for the test of what the program does with a failure nothing
// handled: KELDRA_TEST_FAILING_BUTTON names the button (as UTF-16) whose
// handler throws once the window has shown. Only this test program reads it.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "shell/main_window.h"
#include "shell/program.h"

namespace {

std::string failingButton;

// Waits for idle turns until the main window shows with its handlers bound,
// then puts the failing one in place.
void ArmFailure() {
  kit::Window* main = MainWindow();
  if (!main || !main->Handle() || !IsWindowVisible(main->Handle())) {
    rt::RunWhenIdle(ArmFailure);
    return;
  }
  if (auto* button = dynamic_cast<kit::Superbutton*>(main->Find(failingButton))) {
    button->onClick = [] { throw std::runtime_error("a handler that fails"); };
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t name[256];
  DWORD n = GetEnvironmentVariableW(L"KELDRA_TEST_FAILING_BUTTON", name, 256);
  if (n > 0 && n < 256) {
    failingButton = WideToGbk(std::wstring_view(name, n));
    rt::RunWhenIdle(ArmFailure);
  }
  int code = ProgramEntry();
  rt::RunEndRoutines();
  return code;
}
