// Host build of the COM seam: there is no COM, only the balance is kept.
#include "platform/com_apartment.h"

namespace {
thread_local int depth = 0;
}

void ComInit() { ++depth; }
void ComUninit() { --depth; }
int ComInitDepth() { return depth; }
