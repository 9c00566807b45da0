// The Windows entry point hands over to the program's own start, and runs the
// end routines when the message loop has ended.
#include <windows.h>

#include "platform/runtime/runtime.h"
#include "shell/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int code = ProgramEntry();
  rt::RunEndRoutines();
  return code;
}
