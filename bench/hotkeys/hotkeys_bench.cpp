// How precise are key holds and gaps, and what does the 10 ms hotkey poll
// cost? Prints figures; asserts nothing.
//
// 1. The poll's CPU time per second of idle running, with an empty table and
//    with 38 records, measured on the UI thread that runs it (its message
//    loop included), plus the cost of one tick called directly.
// 2. A 12-key sequence played with PressKey (50 ms holds and gaps) into a
//    recording window, 9 rounds = 108 steps; each hold and each gap measured
//    where the window receives the keys, against 50 ms. The same events are
//    also timed by a low-level keyboard hook, which sees them as the system
//    takes them in: the two differ by what delivery to the window adds.
// 3. Every one of the 37 combo sequences played through the real hotkey path
//    (armed on its hotkey, fired by a key press, played by its thread entry)
//    into the recording window, keys and clicks; per combo its event span
//    against the table's nominal span and its worst step error (the largest
//    difference between an interval of two received events and the nominal
//    one). Beside it, in the same run, the same sequence played by a plain
//    keybd_event / mouse_event + Sleep loop, as a typical macro tool does.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "input/combo_entries.h"
#include "input/combo_player.h"
#include "input/combo_table.h"
#include "input/hotkeys.h"
#include "input/key_synthesis.h"
#include "input/timer_resolution.h"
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

// Everything the recording window receives while combos play, keys and
// clicks, read by the main thread as they come.
struct InputEvent {
  UINT message;
  WPARAM vk;
  int64_t at;
};
std::mutex playedMutex;
std::vector<InputEvent> played;
// The key sequence's part of it, until the combos begin.
std::vector<KeyEvent> received;
bool keySequenceDone = false;

// Sent by the main thread to arm one combo entry on its hotkey, on the UI
// thread as the program's check boxes do: wParam the entry, lParam the key.
constexpr UINT kMsgArm = WM_APP + 1;

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      const int64_t now = Counter();
      const bool key = msg == WM_KEYDOWN || msg == WM_KEYUP;
      std::lock_guard lock(playedMutex);
      if (key && !keySequenceDone) received.push_back({msg == WM_KEYDOWN, wParam, now});
      played.push_back({msg, key ? wParam : 0, now});
      return 0;
    }
    case kMsgArm:
      UnregisterHotkey();
      RegisterHotkey(ComboThreadEntry(static_cast<int>(wParam)), static_cast<int>(lParam));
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
  HoldFineTimerResolution();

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

  std::printf("  empty table: %6.2f ms CPU per second, %5.1f ticks/s, one tick %7.1f us\n", empty.cpuMsPerSecond,
              empty.ticksPerSecond, emptyTick);
  std::printf("  38 records:  %6.2f ms CPU per second, %5.1f ticks/s, one tick %7.1f us\n", full.cpuMsPerSecond,
              full.ticksPerSecond, fullTick);
  if (!periods.empty()) {
    std::printf("  poll period: median %.2f ms, p1 %.2f ms, p99 %.2f ms\n", Percentile(periods, 0.5),
                Percentile(periods, 0.01), Percentile(periods, 0.99));
  }
  std::fflush(stdout);

  SetForegroundWindow(shared->recorder);
  SetFocus(shared->recorder);
  rt::DelayWithEvents(100);
  {
    std::lock_guard lock(playedMutex);
    received.clear();
  }
  SetEvent(shared->ready);
  while (WaitForSingleObject(shared->done, 0) != WAIT_OBJECT_0) rt::DelayWithEvents(5);
  rt::DelayWithEvents(200);
  return 0;
}

// --- combos ---------------------------------------------------------------

// The nominal events of a sequence as the recording window receives them.
std::vector<InputEvent> Nominal(std::span<const ComboStep> steps, std::vector<int>* atMs) {
  std::vector<InputEvent> events;
  for (const ComboEvent& e : NominalEvents(steps)) {
    const bool right = e.value == kComboClickRight;
    UINT message = 0;
    switch (e.kind) {
      case ComboEvent::KeyDown: message = WM_KEYDOWN; break;
      case ComboEvent::KeyUp: message = WM_KEYUP; break;
      case ComboEvent::ButtonDown: message = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN; break;
      case ComboEvent::ButtonUp: message = right ? WM_RBUTTONUP : WM_LBUTTONUP; break;
    }
    events.push_back({message, e.kind == ComboEvent::KeyDown || e.kind == ComboEvent::KeyUp
                                   ? static_cast<WPARAM>(e.value) : 0, 0});
    atMs->push_back(e.atMs);
  }
  return events;
}

struct RunFigures {
  bool complete = false;  // every event came, in order
  double latencyMs = 0;   // from the trigger to the first event
  double spanMs = 0;      // first to last event
  double worstStepMs = 0; // largest |interval - nominal interval|
  std::vector<double> stepErrors;
};

// The events received since `from`, without the trigger key's, judged against
// the sequence.
RunFigures Judge(std::span<const ComboStep> steps, size_t from, int64_t trigger, int triggerKey) {
  std::vector<InputEvent> got;
  {
    std::lock_guard lock(playedMutex);
    for (size_t i = from; i < played.size(); ++i) {
      if (played[i].vk != static_cast<WPARAM>(triggerKey) || played[i].message >= WM_MOUSEFIRST) {
        got.push_back(played[i]);
      }
    }
  }
  std::vector<int> at;
  const std::vector<InputEvent> nominal = Nominal(steps, &at);
  RunFigures f;
  if (got.size() != nominal.size()) return f;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].message != nominal[i].message || got[i].vk != nominal[i].vk) return f;
  }
  f.complete = true;
  f.latencyMs = trigger ? Ms(got.front().at - trigger) : 0;
  f.spanMs = Ms(got.back().at - got.front().at);
  for (size_t i = 1; i < got.size(); ++i) {
    const double error = Ms(got[i].at - got[i - 1].at) - (at[i] - at[i - 1]);
    f.stepErrors.push_back(error < 0 ? -error : error);
    f.worstStepMs = std::max(f.worstStepMs, f.stepErrors.back());
  }
  return f;
}

size_t PlayedCount() {
  std::lock_guard lock(playedMutex);
  return played.size();
}

// What a typical macro tool does: the same steps with keybd_event,
// mouse_event and Sleep, nothing else.
void PlayPlainLoop(std::span<const ComboStep> steps) {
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

void BenchCombos(HWND recorder) {
  RECT r{};
  GetWindowRect(recorder, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);  // clicks land on the recorder
  std::printf("\nCombos: each of the 37 sequences through the hotkey path (Keldra) and by a plain\n"
              "keybd_event + Sleep loop (reference), received by the recording window.\n"
              "  span: first to last event, against the table's nominal; worst: largest step error\n");
  std::printf("  %-10s %5s %5s | %8s %8s %8s | %8s %8s\n", "combo", "key", "nom", "latency", "span", "worst",
              "span", "worst");
  std::vector<double> keldraErrors, plainErrors;
  double keldraWorstSum = 0, plainWorstSum = 0;
  int counted = 0;
  for (int entry = 1; entry <= ComboEntryCount(); ++entry) {
    // The entry's first row: its hotkey and its name.
    const ComboOption& option = *std::find_if(ComboOptionTable().begin(), ComboOptionTable().end(),
                                              [entry](const ComboOption& o) { return ComboEntryIndex(o) == entry; });
    std::vector<int> at;
    Nominal(option.sequence, &at);
    const int nominalSpan = at.empty() ? 0 : at.back() - at.front();

    SendMessageW(recorder, kMsgArm, static_cast<WPARAM>(entry), option.hotkey);
    SetForegroundWindow(recorder);
    Sleep(100);
    size_t from = PlayedCount();
    const BYTE key = static_cast<BYTE>(option.hotkey);
    const int64_t trigger = Counter();
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), 0, 0);
    Sleep(120);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
    Sleep(static_cast<DWORD>(NominalDurationMs(option.sequence) + 400));
    const RunFigures keldra = Judge(option.sequence, from, trigger, option.hotkey);

    from = PlayedCount();
    PlayPlainLoop(option.sequence);
    Sleep(300);
    const RunFigures plain = Judge(option.sequence, from, 0, 0);

    std::string name(option.checkBox);  // GBK; printed as bytes
    if (!keldra.complete || !plain.complete) {
      std::printf("  %-10s %5c %5d | %s\n", name.c_str(), option.hotkey, nominalSpan,
                  !keldra.complete ? "Keldra's run was incomplete or out of order" : "reference run incomplete");
      continue;
    }
    std::printf("  %-10s %5c %5d | %8.1f %8.1f %8.2f | %8.1f %8.2f\n", name.c_str(), option.hotkey, nominalSpan,
                keldra.latencyMs, keldra.spanMs, keldra.worstStepMs, plain.spanMs, plain.worstStepMs);
    keldraErrors.insert(keldraErrors.end(), keldra.stepErrors.begin(), keldra.stepErrors.end());
    plainErrors.insert(plainErrors.end(), plain.stepErrors.begin(), plain.stepErrors.end());
    keldraWorstSum += keldra.worstStepMs;
    plainWorstSum += plain.worstStepMs;
    ++counted;
  }
  SendMessageW(recorder, kMsgArm, 0, 0);  // disarms everything; entry 0 arms nothing
  if (counted == 0 || keldraErrors.empty() || plainErrors.empty()) return;
  const double km = Percentile(keldraErrors, 0.5), kp = Percentile(keldraErrors, 0.99);
  const double pm = Percentile(plainErrors, 0.5), pp = Percentile(plainErrors, 0.99);
  std::printf("  %d combos, %zu steps each way\n", counted, keldraErrors.size());
  std::printf("  |step error| median: Keldra %.2f ms, reference %.2f ms, ratio %.2f\n", km, pm, pm > 0 ? km / pm : 0);
  std::printf("  |step error| p99:    Keldra %.2f ms, reference %.2f ms, ratio %.2f\n", kp, pp, pp > 0 ? kp / pp : 0);
  std::printf("  worst step error, mean over combos: Keldra %.2f ms, reference %.2f ms, ratio %.2f\n",
              keldraWorstSum / counted, plainWorstSum / counted,
              plainWorstSum > 0 ? keldraWorstSum / plainWorstSum : 0);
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
    std::lock_guard lock(playedMutex);
    sequenceReceived = received;
    keySequenceDone = true;  // the combos' keys are not the sequence's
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

  BenchCombos(shared.recorder);
  SetEvent(shared.done);
  WaitForSingleObject(ui, INFINITE);
  return 0;
}
