// Registry helpers shared by the run time's registry read and the registry
// class: the numbered roots, and the key handle that closes itself
// (rt::UniqueRegKey).
#pragma once
#include <windows.h>

#include "platform/runtime/unique_handle.h"

namespace rt {

// Numbered roots: 1 HKEY_CLASSES_ROOT, 2 HKEY_CURRENT_CONFIG,
// 3 HKEY_CURRENT_USER, 4 HKEY_LOCAL_MACHINE, 5 HKEY_USERS; any other number
// gives null.
inline HKEY NumberedRootKey(int root) {
  static const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                                HKEY_LOCAL_MACHINE, HKEY_USERS};
  if (root < 1 || root > 5) return nullptr;
  return kRoots[root - 1];
}

}  // namespace rt
