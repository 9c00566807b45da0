// Functions of a Windows library looked up when first needed, not imported:
// every imported library is loaded before the program's first line runs, and
// under Wine some cost tens of milliseconds of the start-up (the file
// dialogs' comdlg32 about 80 ms, winmm about 35 ms) for features most
// sessions never use.
#pragma once
#include <windows.h>

namespace rt {

// The library from the system folder only (never from the current or the
// program's folder, where a planted copy could be found first); loaded once
// and kept for the life of the process. Null when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* fileName);

// The function `name` of the system library `fileName` as type F, or null.
template <typename F>
F SystemFunction(const wchar_t* fileName, const char* name) {
  HMODULE module = SystemLibrary(fileName);
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace rt
