#include "platform/com_apartment.h"

#include <objbase.h>
#include <windows.h>

namespace {
thread_local int depth = 0;
}

void ComInit() {
  CoInitialize(nullptr);
  ++depth;
}

void ComUninit() {
  CoUninitialize();
  --depth;
}

int ComInitDepth() { return depth; }
