// Threads started on a routine, and routines called through a pointer.
#include <windows.h>

#include "platform/runtime/runtime.h"

namespace rt {
namespace {

DWORD WINAPI RunRoutine(LPVOID routine) {
  // No exception may cross the system's thread start.
  try {
    reinterpret_cast<void (*)()>(routine)();
  } catch (...) {
    EndOnRuntimeError();
  }
  return 0;
}

}  // namespace

bool StartThread(void (*routine)()) {
  if (!routine) return false;
  // Nobody waits for these threads (they end with their routine or the
  // process), so the handle is closed at once.
  const UniqueHandle thread(CreateThread(nullptr, 0, RunRoutine, reinterpret_cast<LPVOID>(routine), 0, nullptr));
  return thread.Valid();
}

void CallRoutine(void (*routine)(const char* text), const std::string& text) {
  if (routine) routine(text.c_str());
}

}  // namespace rt
