// The fine system timer (1 ms), held only while the program needs it.
//
// Stock Windows rounds thread timers and plain waitable timers to its clock
// tick (15.6 ms by default): a 10 ms poll would run every 15.6 ms and a 50 ms
// key hold would last 62.5 ms. On Windows 7 and 8 the finer tick is
// system-wide and costs battery, so it is held only while a hotkey can fire
// (keys/hotkeys.h) or a run is playing, and the delays of systems without
// high-resolution waitable timers hold it while they wait.
#pragma once
#include <windows.h>
#include <mmsystem.h>

#include "keys/resolution_holds.h"

// The program's holds: the first raises the system timer to 1 ms
// (timeBeginPeriod), the last to go lowers it again (timeEndPeriod).
ResolutionHolds& FineTimerHolds();

// One hold for as long as the scope lives.
inline ResolutionHolds::Scope HoldFineTimer() { return ResolutionHolds::Scope(FineTimerHolds()); }

// The system calls behind the holds: winmm's timeBeginPeriod and
// timeEndPeriod, always with 1 ms. Tests put recorders in their place (which
// may pass on to the system's); null puts the system's back. Only while
// nothing is held: false, changing nothing, otherwise.
using TimePeriodCall = MMRESULT(WINAPI*)(UINT);
bool UseTimePeriodCalls(TimePeriodCall begin, TimePeriodCall end);
// winmm's two functions (null where they cannot be had).
TimePeriodCall SystemTimeBeginPeriod();
TimePeriodCall SystemTimeEndPeriod();
