#include "platform/runtime/clock.h"

#include <windows.h>

namespace rt {

int64_t CounterNow() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

int64_t CounterFrequency() {
  // Fixed at boot; asked once.
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return frequency;
}

double CounterMs(int64_t ticks) { return static_cast<double>(ticks) * 1000.0 / static_cast<double>(CounterFrequency()); }

int64_t CounterAfterMs(int64_t from, double milliseconds) {
  const long double ticks = static_cast<long double>(milliseconds) * CounterFrequency() / 1000.0L;
  if (ticks >= static_cast<long double>(INT64_MAX - from)) return INT64_MAX;
  if (ticks <= 0) return from;
  return from + static_cast<int64_t>(ticks);
}

}  // namespace rt
