// Drives the real Keldra.exe from another process, the way a player meets
// it: the program is started as a process of its own, its window and
// controls are found through ordinary Win32 calls, clicks are real mouse
// input at the control's place, keys are real key input, and message boxes
// are read and answered like any other window.
//
// The one header tests include; each concern has its own below.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/kit/layout.h"
#include "platform/runtime/clock.h"
#include "tests/support/driver_boxes.h"
#include "tests/support/driver_browser.h"
#include "tests/support/driver_controls.h"
#include "tests/support/driver_figures.h"
#include "tests/support/driver_file_dialogs.h"
#include "tests/support/driver_folders.h"
#include "tests/support/driver_input.h"
#include "tests/support/driver_player.h"
#include "tests/support/driver_process.h"
#include "tests/support/driver_screens.h"
#include "tests/support/driver_shell.h"
#include "tests/support/driver_waits.h"
#include "tests/support/game_window.h"
