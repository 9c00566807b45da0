#include "keys/hotkeys.h"

#include <atomic>
#include <memory>
#include <optional>

#include "keys/timer_resolution.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/unique_handle.h"

namespace {

std::atomic<uint64_t> pollCount{0};
bool pollTimerStarted = false;

// Without a fine system timer, stock Windows turns the 10 ms thread timer
// into 15.6 ms, and a short tap can fall between two polls. It is held while
// the table has a record that can fire, and given back when every hotkey has
// been switched off: the poll still ticks then, but has nothing to catch.
std::optional<ResolutionHolds::Scope> hotkeyHold;

void SyncHotkeyHold() {
  const HotkeyTable* table = ProgramHotkeyTable();
  const bool wanted = table && table->AnyActive();
  if (wanted && !hotkeyHold) {
    hotkeyHold.emplace(FineTimerHolds());
  } else if (!wanted && hotkeyHold) {
    hotkeyHold.reset();
  }
}

// The first record ever starts the poll. In the program the table is built
// once, so that is also the process's first record; a table built again
// (tests) keeps the running timer rather than starting a second one, which
// would split the "pressed since the last query" bits between two polls.
void StartPollTimer(int period) {
  if (pollTimerStarted) return;
  pollTimerStarted = true;
  SetTimer(nullptr, HotkeyPollTimerId, period > 0 ? static_cast<UINT>(period) : DefaultHotkeyPollPeriod,
           HotkeyTimerProc);
}

int Register(HotkeyRoutine routine, int key, int modifiers, int key2, int period, int direct) {
  HotkeyTable* table = ProgramHotkeyTable();
  if (!table) return 0;
  const HotkeyRegistration r = table->Register(routine, key, modifiers, key2, direct);
  SyncHotkeyHold();
  if (r.firstEver) StartPollTimer(period);
  return r.id;
}

// A run started by a hotkey, with the hold that keeps the timer fine until
// it ends, handed from the poll to the run's own thread.
struct Run {
  LPTHREAD_START_ROUTINE start;
  LPVOID id;
  ResolutionHolds::Scope hold;
};

DWORD WINAPI RunHeld(LPVOID param) {
  const std::unique_ptr<Run> run(static_cast<Run*>(param));
  // No exception may cross the system's thread start.
  try {
    return run->start(run->id);
  } catch (...) {
    rt::EndOnRuntimeError();
    return 1;
  }
}

template <typename Fn>
HotkeyRoutine ToRoutine(Fn fn) {
  return reinterpret_cast<HotkeyRoutine>(fn);
}

class StartRoutines final : public HotkeyFireSink {
 public:
  void Fire(const HotkeyFire& fire) override {
    if (fire.direct) {
      const ResolutionHolds::Scope hold(FineTimerHolds());
      auto proc = reinterpret_cast<WNDPROC>(const_cast<void*>(fire.routine));
      CallWindowProcA(proc, reinterpret_cast<HWND>(static_cast<intptr_t>(fire.id)), 0, 0, 0);
      return;
    }
    auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(const_cast<void*>(fire.routine));
    auto run = std::make_unique<Run>(
        Run{start, reinterpret_cast<LPVOID>(static_cast<intptr_t>(fire.id)), ResolutionHolds::Scope(FineTimerHolds())});
    // Runs are not tracked (the handle is closed at once): a failed start
    // simply runs nothing, and its hold goes with it.
    const rt::UniqueHandle thread(CreateThread(nullptr, 0, RunHeld, run.get(), 0, nullptr));
    if (thread.Valid()) run.release();
  }
};

}  // namespace

int RegisterHotkey(LPTHREAD_START_ROUTINE routine, int key, int modifiers, int key2, int period,
                   int direct) {
  return Register(ToRoutine(routine), key, modifiers, key2, period, direct);
}

int RegisterHotkey(WNDPROC routine, int key, int modifiers, int key2, int period, int direct) {
  return Register(ToRoutine(routine), key, modifiers, key2, period, direct);
}

bool UnregisterHotkey(int id) {
  HotkeyTable* table = ProgramHotkeyTable();
  const bool done = table ? table->Unregister(id) : id == 0;
  SyncHotkeyHold();
  return done;
}

void PollHotkeys() {
  HotkeyTable* table = ProgramHotkeyTable();
  // The tear-down may release the table while the timer still ticks; its
  // hold goes with it.
  if (!table) {
    SyncHotkeyHold();
    return;
  }
  // The whole snapshot first, so every record of the tick is judged on one
  // consistent key state.
  KeyStateSnapshot snapshot{};
  for (int vk = 1; vk <= 255; ++vk) snapshot[vk] = GetAsyncKeyState(vk);
  pollCount.fetch_add(1, std::memory_order_relaxed);
  StartRoutines sink;
  table->Poll(snapshot, sink);
}

void CALLBACK HotkeyTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  // No exception may cross the system's timer call.
  try {
    PollHotkeys();
  } catch (...) {
    rt::EndOnRuntimeError();
  }
}

uint64_t HotkeyPollCount() { return pollCount.load(std::memory_order_relaxed); }
