// Host build of the COM seam: there is no COM, only the balance is kept.
#include "platform/com_apartment.h"

namespace {
thread_local int depth = 0;
}

bool ComInit() {
  ++depth;
  return true;
}
void ComUninit(bool) { --depth; }
int ComInitDepth() { return depth; }
