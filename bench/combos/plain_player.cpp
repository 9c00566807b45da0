// The reference for bench_combos: what a plain macro tool does with one combo.
// It watches the combo's hotkey with GetAsyncKeyState every 10 ms (Sleep),
// and on a press plays the same steps with keybd_event, mouse_event and
// Sleep, nothing else; then it ends. Like a decent tool it raises the system
// timer to 1 ms, so that on Windows its Sleep is not rounded to the 15.6 ms
// clock tick (under Wine this changes nothing).
//
//   bench_plain_player.exe ENTRY     (1-37; the entries of combos/combo_entries.h)
// Sets the named event kReadyEvent once it watches the key.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>

#include "bench/combos/plain_player.h"
#include "combos/combo_player.h"
#include "combos/combo_table.h"

namespace {

void Play(std::span<const ComboStep> steps) {
  for (const ComboStep& step : steps) {
    switch (step.kind) {
      case ComboStepKind::Key: {
        const BYTE vk = static_cast<BYTE>(step.value);
        const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        keybd_event(vk, scan, 0, 0);
        Sleep(kComboKeyHoldMs);
        keybd_event(vk, scan, KEYEVENTF_KEYUP, 0);
        Sleep(kComboKeyHoldMs);
        break;
      }
      case ComboStepKind::Wait: Sleep(static_cast<DWORD>(step.value)); break;
      case ComboStepKind::Click:
        mouse_event(step.value == kComboClickRight ? MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP
                                                   : MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP,
                    0, 0, 0, 0);
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int entry = argc > 1 ? std::atoi(argv[1]) : 0;
  const auto& table = ComboOptionTable();
  const auto option = std::find_if(table.begin(), table.end(),
                                   [entry](const ComboOption& o) { return ComboEntryIndex(o) == entry; });
  if (option == table.end()) return 2;
  timeBeginPeriod(1);
  GetAsyncKeyState(option->hotkey);  // forget an earlier press
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kPlainPlayerReadyEvent);
  SetEvent(ready);
  for (int waited = 0; waited < kPlainPlayerWatchMs; waited += 10) {
    Sleep(10);
    if (GetAsyncKeyState(option->hotkey) & 0x8000) {
      Play(option->sequence);
      return 0;
    }
  }
  return 1;  // no press came
}
