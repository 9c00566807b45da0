#include "platform/com_apartment.h"

#include <objbase.h>
#include <windows.h>

namespace {
thread_local int depth = 0;
}

bool ComInit() {
  const HRESULT hr = CoInitialize(nullptr);
  ++depth;
  // S_OK and S_FALSE both count a use that CoUninitialize must end;
  // RPC_E_CHANGED_MODE (the thread is in the multithreaded apartment) and
  // any other failure count none.
  return SUCCEEDED(hr);
}

void ComUninit(bool started) {
  if (started) CoUninitialize();
  --depth;
}

int ComInitDepth() { return depth; }
