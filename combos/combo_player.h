// Plays a combo's sequence through the input seam: one player for all 37
// entries, driven by the combo table, so a test can play any sequence into a
// recorder and the program plays the same code into the system.
#pragma once
#include <span>
#include <vector>

#include "combos/combo_table.h"
#include "keys/input_actions.h"

// Plays the steps in order, each starting when the previous one has ended:
// a key by PressKey (down, 50 ms, up, 50 ms), a wait by Sleep, a click at
// the cursor. Adds no delay of its own.
void PlayCombo(std::span<const ComboStep> steps, InputActions& input);

// How long a key step of a combo lasts: the 50 ms hold and the 50 ms after.
constexpr int kComboKeyHoldMs = 50;
constexpr int kComboKeyStepMs = 2 * kComboKeyHoldMs;

// The nominal length of a sequence in milliseconds: key steps 100 ms each,
// waits as listed, clicks none.
int NominalDurationMs(std::span<const ComboStep> steps);

// One input event of a played sequence, at its nominal time from the start
// of the run: what a window with the focus (keys) or under the cursor
// (buttons) receives. A click is its button's down and up at one instant.
struct ComboEvent {
  enum Kind { KeyDown, KeyUp, ButtonDown, ButtonUp } kind;
  int value;  // the virtual key, or the button (1 left, 2 right)
  int atMs;
  friend bool operator==(const ComboEvent&, const ComboEvent&) = default;
};
// The events the steps make, in order; for measuring a run against them.
std::vector<ComboEvent> NominalEvents(std::span<const ComboStep> steps);
