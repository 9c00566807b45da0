// Keldra as it ships, but downloading its maps from the server that the test
// names in KELDRA_TEST_MAP_SERVER: the shipped program takes the address from
// the build (KELDRA_MAP_SERVER), while the tests run their servers on free
// ports and must not collide with a demo server or with each other.
#include <windows.h>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "shell/program.h"
#include "skins/download_records.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t address[1024];
  DWORD n = GetEnvironmentVariableW(L"KELDRA_TEST_MAP_SERVER", address, 1024);
  if (n > 0 && n < 1024) SetMapServerAddress(WideToGbk(std::wstring_view(address, n)));
  int code = ProgramEntry();
  rt::RunEndRoutines();
  return code;
}
