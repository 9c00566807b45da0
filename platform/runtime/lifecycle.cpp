// Start and end of the program: the current directory, the end routines, the
// end command and the end on a run-time error.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "platform/runtime/end_routines.h"
#include "platform/runtime/runtime.h"

namespace rt {
namespace {

// Never destroyed: a thread may still end the program while the main thread
// is already running the C++ static destructors.
EndRoutineList& EndRoutines() {
  static EndRoutineList* list = new EndRoutineList;
  return *list;
}

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
}

// For whoever reads the debug output: what the failure said of itself.
void NoteFailure() {
  std::string what = "unknown failure";
  if (std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  }
  OutputDebugStringW(GbkToWide("rt: run-time error: " + what + "\n").c_str());
}

}  // namespace

void InitRuntime() {
  std::wstring path = ModulePath();
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return;
  // Keep the backslash of a drive's root ("C:\"): "C:" alone would name the
  // drive's current directory instead.
  std::wstring folder = path.substr(0, (slash == 2 && path[1] == L':') ? slash + 1 : slash);
  SetCurrentDirectoryW(folder.c_str());
}

void RegisterEndRoutine(EndRoutine routine) { EndRoutines().Register(routine); }

void RunEndRoutines() { EndRoutines().RunOnce(); }

void EndOnRuntimeError(std::string_view text) {
  static std::atomic<bool> reporting{false};
  if (reporting.exchange(true)) return;
  RuntimeMessageBox(text, MB_ICONERROR);
  EndProgram(1);
}

void EndOnRuntimeError() {
  NoteFailure();
  EndOnRuntimeError("程序运行出错，即将退出！"_gbk);
}

void EndProgram(int exitCode) {
  RunEndRoutines();
  // ExitProcess does not flush the C streams; what the end routines printed
  // would be lost.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace rt
