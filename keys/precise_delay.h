// Waits timed by a waitable timer and finished on the performance counter,
// with the calling thread's messages kept flowing meanwhile: the holds and
// gaps of key presses.
#pragma once
#include <cstdint>

// Waits amount x unit (keys/synthesis_tables.h: 0 ms, 1 us, 2 s, 3 min,
// 4 h, 5 days, other values are their own multiplier in ms) while
// dispatching the calling thread's messages; only the time ends the wait.
// An amount below 1 returns at once without touching messages; a negative
// unit gives a time already past, so the wait ends at once.
void PreciseDelay(int amount, int unit = 0);

// The same wait up to a deadline on the run time's counter
// (platform/runtime/clock.h): nothing when it has passed. A key press times
// its hold from just before the key goes down, so the time the system takes
// to deliver the key is not added to the hold.
void PreciseDelayUntil(int64_t counterDeadline);

// The wait used when no waitable timer can be had: the same due time
// (100-ns steps; negative from now, positive absolute system time), measured
// on the performance counter, with messages dispatched meanwhile.
void WaitDueTimeWithoutTimer(int64_t dueTime);
