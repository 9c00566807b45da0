// The thread entries of the 37 combo sequences: the routines the option
// check boxes arm on their hotkeys. Each is a distinct routine, made from the
// combo table by the entry's number, and each plays its sequence into the
// system through the one player (combos/combo_player.h).
#pragma once
#include <windows.h>

// The start routine for entry 1-37 (ComboEntryIndex); nullptr outside. It
// takes the hotkey id as its thread argument, ignores it, plays the
// sequence with RunCombo and returns, which ends the thread.
LPTHREAD_START_ROUTINE ComboThreadEntry(int entry);

// Plays entry 1-37's sequence on the calling thread: keys by keybd_event,
// clicks by mouse_event at the cursor, waits by sleeping. Nothing outside.
void RunCombo(int entry);
