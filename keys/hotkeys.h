// Hotkeys over the program-wide table (keys/hotkey_table.h): registration,
// and the 10 ms poll of the system's key state that fires them. The key state
// includes the program's own synthetic presses, so a key pressed by a combo
// fires any other hotkey armed on that key. No system hotkey or keyboard hook
// is involved: the triggering press still reaches the focused window.
//
// Everything here runs on the UI thread (control events and the poll's
// thread timer), so the table needs no lock.
#pragma once
#include <windows.h>

#include <cstdint>

#include "keys/hotkey_table.h"

// Arms `routine` on `key` (with `modifiers`, and `key2` also held). The
// routine runs on a new thread, as its start routine, with the record's id
// as its argument; with `direct` it is called on the polling thread through
// CallWindowProcA (routine, id, 0, 0, 0) instead, so direct routines should
// have the window-procedure shape (the second overload). Registering the same
// (key, modifiers, key2) again replaces the routine and re-activates the
// record with its old id. The first record ever starts the poll timer with
// `period` ms (10 when 0 or less); later periods are ignored.
// Returns the id, or 0 when the key names no key (its low 8 bits are 0) or
// the table does not exist.
int RegisterHotkey(LPTHREAD_START_ROUTINE routine, int key, int modifiers = 0, int key2 = 0,
                   int period = 0, int direct = 0);
int RegisterHotkey(WNDPROC routine, int key, int modifiers, int key2, int period, int direct);

// id 0: every record inactive, true. Otherwise the record with that id, or
// false when none has it.
bool UnregisterHotkey(int id = 0);

// One tick: a snapshot of virtual keys 1-255 (GetAsyncKeyState, ascending,
// before any record is judged), then the table's state machine; fired
// routines are started in table order. Does nothing once the table is gone.
void PollHotkeys();

// The poll timer's callback; ignores its arguments.
void CALLBACK HotkeyTimerProc(HWND, UINT, UINT_PTR, DWORD);

// How many ticks have polled the table so far (for tests and measurements).
uint64_t HotkeyPollCount();
