// Holds a file open without sharing until it is ended, as the running game
// holds its textures: file_holder.exe READY-EVENT PATH. Sets the inherited
// event READY-EVENT (a handle value) once the file is open; ends with 2 when
// it cannot open it.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 1;
  HANDLE ready = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::wcstoull(argv[1], nullptr, 10)));
  HANDLE file = CreateFileW(argv[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  SetEvent(ready);
  Sleep(INFINITE);
  return 0;
}
