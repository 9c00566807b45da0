// The program's one clock: the performance counter, for measuring and for
// deadlines. It is monotonic and fine (10 MHz under Wine, where it reads the
// same clock as Linux's CLOCK_MONOTONIC_RAW), unlike GetTickCount, which
// lags it by up to a clock tick.
#pragma once
#include <cstdint>

namespace rt {

int64_t CounterNow();        // counter ticks
int64_t CounterFrequency();  // ticks per second
double CounterMs(int64_t ticks);  // a tick count in milliseconds
// The counter value `milliseconds` after `from` (saturating at INT64_MAX).
int64_t CounterAfterMs(int64_t from, double milliseconds);

}  // namespace rt
