#include "platform/runtime/system_library.h"

#include <string>

namespace rt {

HMODULE SystemLibrary(const wchar_t* fileName) {
  // A loaded library stays loaded: LoadLibrary counts each call, and nothing
  // here unloads, so a second load only finds the first.
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::wstring path(folder, n);
  path += L'\\';
  path += fileName;
  return LoadLibraryW(path.c_str());
}

}  // namespace rt
