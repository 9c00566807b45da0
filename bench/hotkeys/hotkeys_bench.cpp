// How precise are key holds and gaps, and what does the 10 ms hotkey poll
// cost? Prints figures; asserts nothing.
//
// 1. The poll's CPU time per second of idle running, with an empty table and
//    with 38 records, measured on the UI thread that runs it (its message
//    loop included), plus the cost of one tick called directly; beside it,
//    on the same thread, the reference: a bare loop making the same 255
//    GetAsyncKeyState queries per tick of the same timer. Then, to show the
//    cause, the timer alone and the bare loop on a thread without windows.
// 2. A 12-key sequence played with PressKey (50 ms holds and gaps) into a
//    recording window, 9 rounds = 108 steps; each hold and each gap measured
//    where the window receives the keys, against 50 ms. The same events are
//    also timed by a low-level keyboard hook, which sees them as the system
//    takes them in: the two differ by what delivery to the window adds.
// (The combos themselves are timed through the real program by
// bench_combos, as a game window in another process sees them.)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "bench/figures.h"
#include "keys/hotkeys.h"
#include "keys/key_synthesis.h"
#include "keys/timer_resolution.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace {

int64_t Counter() { return rt::CounterNow(); }
double Ms(int64_t ticks) { return rt::CounterMs(ticks); }

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto v = [](FILETIME f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return static_cast<double>(v(kernel) + v(user)) / 10000.0;
}

// --- the recording window ------------------------------------------------
struct KeyEvent {
  bool down;
  WPARAM vk;
  int64_t at;
};
std::vector<KeyEvent> hooked;  // hook thread only until the end

// The key sequence as the recording window receives it.
std::mutex receivedMutex;
std::vector<KeyEvent> received;

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN || msg == WM_KEYUP) {
    const int64_t now = Counter();
    std::lock_guard lock(receivedMutex);
    received.push_back({msg == WM_KEYDOWN, wParam, now});
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateRecorder() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecorderProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KeldraBenchRecorder";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, wc.lpszClassName, L"recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                           200, nullptr, nullptr, wc.hInstance, nullptr);
  SetForegroundWindow(w);
  SetFocus(w);
  return w;
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    hooked.push_back({!(k->flags & LLKHF_UP), k->vkCode, Counter()});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI HookThread(LPVOID stop) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0);
  while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0) rt::DelayWithEvents(5);
  UnhookWindowsHookEx(hook);
  return 0;
}

// --- the poll's cost -----------------------------------------------------
DWORD WINAPI NoRoutine(LPVOID) { return 0; }

std::vector<double> tickTimes;
void CALLBACK MeasuredTimerProc(HWND h, UINT m, UINT_PTR id, DWORD t) {
  tickTimes.push_back(Ms(Counter()));
  HotkeyTimerProc(h, m, id, t);
}

struct IdleCost {
  double cpuMsPerSecond;
  double ticksPerSecond;
};

IdleCost MeasureIdle(double seconds) {
  const uint64_t ticks0 = HotkeyPollCount();
  const double cpu0 = ThreadCpuMs();
  const int64_t t0 = Counter();
  rt::DelayWithEvents(static_cast<int>(seconds * 1000));
  const double wall = Ms(Counter() - t0) / 1000;
  return {(ThreadCpuMs() - cpu0) / wall, static_cast<double>(HotkeyPollCount() - ticks0) / wall};
}

// The reference: the least a 10 ms poll of the key state can be, the same
// 255 GetAsyncKeyState queries per tick of a thread timer and nothing else.
void CALLBACK BareLoopTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  for (int vk = 1; vk <= 255; ++vk) GetAsyncKeyState(vk);
}
void CALLBACK EmptyTimerProc(HWND, UINT, UINT_PTR, DWORD) {}

// The CPU per second of a thread timer at the poll's period with `proc`, on
// the calling thread.
double TimerCpuMsPerSecond(TIMERPROC proc, double seconds) {
  const UINT_PTR timer = SetTimer(nullptr, 0, DefaultHotkeyPollPeriod, proc);
  rt::DelayWithEvents(200);
  const double cpu0 = ThreadCpuMs();
  const int64_t t0 = Counter();
  rt::DelayWithEvents(static_cast<int>(seconds * 1000));
  const double wall = Ms(Counter() - t0) / 1000;
  const double cpu = (ThreadCpuMs() - cpu0) / wall;
  KillTimer(nullptr, timer);
  return cpu;
}

// The bare loop on a thread that owns no window: under Wine each query of
// a thread with windows first checks that thread's X connection for events.
DWORD WINAPI WindowlessBareLoop(LPVOID result) {
  *static_cast<double*>(result) = TimerCpuMsPerSecond(BareLoopTimerProc, 5);
  return 0;
}

double MicrosecondsPerTick(int n) {
  const int64_t t0 = Counter();
  for (int i = 0; i < n; ++i) PollHotkeys();
  return Ms(Counter() - t0) * 1000.0 / n;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const double rank = p * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(rank);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

struct Steps {
  std::vector<double> holds, gaps;
};

Steps Measure(const std::vector<KeyEvent>& all) {
  std::vector<KeyEvent> events;
  for (const KeyEvent& e : all)
    if (e.vk != VK_F24) events.push_back(e);
  Steps s;
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    const KeyEvent& a = events[i];
    const KeyEvent& b = events[i + 1];
    if (a.down && !b.down && a.vk == b.vk) s.holds.push_back(Ms(b.at - a.at));
    if (!a.down && b.down) s.gaps.push_back(Ms(b.at - a.at));
  }
  return s;
}

void PrintErrors(const char* what, const std::vector<double>& ms) {
  std::vector<double> err, absErr;
  for (double m : ms) {
    err.push_back(m - 50.0);
    absErr.push_back(m > 50.0 ? m - 50.0 : 50.0 - m);
  }
  std::printf("  %-5s n=%3zu  error median %+6.2f ms  p99 %+6.2f ms  |error| p99 %5.2f ms  range %.2f..%.2f ms\n",
              what, ms.size(), Percentile(err, 0.5), Percentile(err, 0.99), Percentile(absErr, 0.99),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

struct Shared {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND recorder = nullptr;
};

// The UI thread: the recording window, the poll and its costs, like the
// program's main thread.
DWORD WINAPI UiThread(LPVOID param) {
  auto* shared = static_cast<Shared*>(param);
  shared->recorder = CreateRecorder();
  rt::DelayWithEvents(300);
  ConstructHotkeyTable();
  const auto fineTimer = HoldFineTimer();  // as while the program has a hotkey armed

  std::printf("Hotkey poll, idle (5 s each):\n");
  // An empty table: the program never polls one (the first record starts the
  // timer), so the timer is started here by hand.
  UINT_PTR timer = SetTimer(nullptr, 0, DefaultHotkeyPollPeriod, MeasuredTimerProc);
  rt::DelayWithEvents(200);
  tickTimes.clear();
  IdleCost empty = MeasureIdle(5);
  KillTimer(nullptr, timer);
  std::vector<double> periods;
  for (size_t i = 1; i < tickTimes.size(); ++i) periods.push_back(tickTimes[i] - tickTimes[i - 1]);
  const double emptyTick = MicrosecondsPerTick(2000);

  // 38 records, as many as the combo options.
  const int keys[38] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S',
                        'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', VK_F1, VK_F2};
  for (int k : keys) RegisterHotkey(NoRoutine, k);
  rt::DelayWithEvents(200);
  IdleCost full = MeasureIdle(5);
  const double fullTick = MicrosecondsPerTick(2000);
  UnregisterHotkey();

  // The references on the same thread, then the bare loop on a thread
  // without windows.
  const double bare = TimerCpuMsPerSecond(BareLoopTimerProc, 5);
  const double timerAlone = TimerCpuMsPerSecond(EmptyTimerProc, 5);
  double windowless = 0;
  HANDLE other = CreateThread(nullptr, 0, WindowlessBareLoop, &windowless, 0, nullptr);
  WaitForSingleObject(other, INFINITE);
  CloseHandle(other);

  std::printf("  empty table: %6.2f ms CPU per second, %5.1f ticks/s, one tick %7.1f us\n", empty.cpuMsPerSecond,
              empty.ticksPerSecond, emptyTick);
  std::printf("  38 records:  %6.2f ms CPU per second, %5.1f ticks/s, one tick %7.1f us\n", full.cpuMsPerSecond,
              full.ticksPerSecond, fullTick);
  std::printf("  bare loop, the same 255 queries per tick on this thread: %6.2f ms CPU per second\n", bare);
  std::printf("  the timer alone, no query:                               %6.2f ms CPU per second\n", timerAlone);
  std::printf("  bare loop on a thread that owns no window:               %6.2f ms CPU per second\n", windowless);
  PrintFigure("hotkey poll CPU per idle second (38 records)", full.cpuMsPerSecond,
              "bare loop, the same 255 queries", bare, "ms/s",
              "ratio about 1");
  if (!periods.empty()) {
    std::printf("  poll period: median %.2f ms, p1 %.2f ms, p99 %.2f ms\n", Percentile(periods, 0.5),
                Percentile(periods, 0.01), Percentile(periods, 0.99));
  }
  std::fflush(stdout);

  SetForegroundWindow(shared->recorder);
  SetFocus(shared->recorder);
  rt::DelayWithEvents(100);
  {
    std::lock_guard lock(receivedMutex);
    received.clear();
  }
  SetEvent(shared->ready);
  while (WaitForSingleObject(shared->done, 0) != WAIT_OBJECT_0) rt::DelayWithEvents(5);
  rt::DelayWithEvents(200);
  return 0;
}

bool HighResolutionTimers() {
  HANDLE h = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002, TIMER_MODIFY_STATE | SYNCHRONIZE);
  if (!h) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

int main() {
  std::printf("Waitable timers: %s\n", HighResolutionTimers() ? "high resolution"
                                                               : "plain, with the system timer at 1 ms");
  Shared shared;
  HANDLE ui = CreateThread(nullptr, 0, UiThread, &shared, 0, nullptr);
  WaitForSingleObject(shared.ready, INFINITE);
  HANDLE stopHook = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hookThread = CreateThread(nullptr, 0, HookThread, stopHook, 0, nullptr);
  Sleep(200);

  // Warm up the injection path, then play the sequence as a combo would, on
  // a thread of its own.
  PressKey(VK_F24, -1);
  Sleep(200);
  const int sequence[12] = {'Q', 'W', 'E', 'R', 'D', 'F', '1', '2', '3', 'A', 'S', VK_SPACE};
  const int rounds = 9;
  const int64_t start = Counter();
  for (int r = 0; r < rounds; ++r)
    for (int vk : sequence) PressKey(vk);
  const double took = Ms(Counter() - start);
  Sleep(200);
  SetEvent(stopHook);
  WaitForSingleObject(hookThread, INFINITE);
  std::vector<KeyEvent> sequenceReceived;
  {
    std::lock_guard lock(receivedMutex);
    sequenceReceived = received;
  }

  std::printf("\nKey sequence: %d steps of PressKey (hold 50 ms, gap 50 ms), %.0f ms, %.2f ms per step (100 intended)\n",
              rounds * 12, took, took / (rounds * 12));
  const Steps window = Measure(sequenceReceived);
  const Steps system = Measure(hooked);
  if (window.holds.empty() || window.gaps.empty()) {
    std::printf("  the recording window received no key sequence (no keyboard focus?)\n");
    SetEvent(shared.done);
    WaitForSingleObject(ui, INFINITE);
    return 1;
  }
  std::printf(" received by the recording window:\n");
  PrintErrors("hold", window.holds);
  PrintErrors("gap", window.gaps);
  if (!system.holds.empty() && !system.gaps.empty()) {
    std::printf(" taken in by the system (low-level hook):\n");
    PrintErrors("hold", system.holds);
    PrintErrors("gap", system.gaps);
  }
  std::fflush(stdout);

  SetEvent(shared.done);
  WaitForSingleObject(ui, INFINITE);
  return 0;
}
