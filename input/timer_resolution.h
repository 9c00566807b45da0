// A fine system timer for the life of the program.
#pragma once

// Raises the system timer resolution to 1 ms, once per process, and keeps it
// until the process ends. Safe from any thread; later calls do nothing.
//
// Stock Windows rounds thread timers and plain waitable timers to its clock
// tick (15.6 ms by default): a 10 ms poll would run every 15.6 ms and a 50 ms
// key hold would last 62.5 ms. The hotkey poll and the delays of systems
// without high-resolution waitable timers rely on this.
void HoldFineTimerResolution();
