#include "input/timer_resolution.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/runtime/system_library.h"

namespace {

// Windows 11 ignores a process's timer-resolution request while none of its
// windows is visible, which is exactly when the player is in the game.
// Opting out keeps combo timing the same in front of the game as in front of
// our window. SetProcessInformation is looked up because Windows 7 lacks it.
void KeepResolutionWhileHidden() {
  using SetProcessInformationFn = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return;
  auto set = reinterpret_cast<SetProcessInformationFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetProcessInformation")));
  if (!set) return;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
  state.StateMask = 0;  // do not ignore our requests
  set(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state));  // best effort
}

BOOL CALLBACK RaiseOnce(PINIT_ONCE, PVOID, PVOID*) {
  KeepResolutionWhileHidden();
  // Never ended: the system drops the request when the process exits.
  // Looked up, not imported: only systems without high-resolution waitable
  // timers get here, and the start-up need not load winmm for them.
  using TimeBeginPeriodFn = MMRESULT(WINAPI*)(UINT);
  if (const auto begin = rt::SystemFunction<TimeBeginPeriodFn>(L"winmm.dll", "timeBeginPeriod")) begin(1);
  return TRUE;
}

}  // namespace

void HoldFineTimerResolution() {
  static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
  InitOnceExecuteOnce(&once, RaiseOnce, nullptr, nullptr);
}
