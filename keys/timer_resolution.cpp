#include "keys/timer_resolution.h"


#include "platform/runtime/system_library.h"

namespace {

constexpr UINT kFinePeriodMs = 1;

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

// Looked up, not imported: the start-up need not load winmm, and a session
// that never arms a hotkey never does.
TimePeriodCall Winmm(const char* name) { return rt::SystemFunction<TimePeriodCall>(L"winmm.dll", name); }

// Null stands for the system's call, looked up when first made.
ResolutionHolds::Calls CallsOf(TimePeriodCall begin, TimePeriodCall end) {
  // The holds make these calls under their lock, one at a time.
  return {[begin] {
            static bool told = false;
            if (!told) {
              told = true;
              KeepResolutionWhileHidden();
            }
            if (TimePeriodCall call = begin ? begin : SystemTimeBeginPeriod()) call(kFinePeriodMs);
          },
          [end] {
            if (TimePeriodCall call = end ? end : SystemTimeEndPeriod()) call(kFinePeriodMs);
          }};
}

}  // namespace

TimePeriodCall SystemTimeBeginPeriod() {
  static const TimePeriodCall call = Winmm("timeBeginPeriod");
  return call;
}

TimePeriodCall SystemTimeEndPeriod() {
  static const TimePeriodCall call = Winmm("timeEndPeriod");
  return call;
}

ResolutionHolds& FineTimerHolds() {
  // Never destroyed: a run's thread may still let go of its hold while the
  // process ends.
  static auto* holds = new ResolutionHolds(CallsOf(nullptr, nullptr));
  return *holds;
}

bool UseTimePeriodCalls(TimePeriodCall begin, TimePeriodCall end) {
  ResolutionHolds::Calls calls = CallsOf(begin, end);
  return FineTimerHolds().ReplaceCalls(calls);
}
