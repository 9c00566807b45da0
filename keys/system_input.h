// The input actions as the program performs them on the system.
#pragma once
#include "keys/input_actions.h"

// PressKey / SendKeyPress / ClickMouse (keys/key_synthesis.h) and
// rt::SleepMilliseconds; safe from any thread.
InputActions& SystemInputActions();
