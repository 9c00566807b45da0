// Combo timing as the game would see it: the real Keldra.exe plays each of
// the 37 combo sequences into a stand-in game window of this process (a
// recorder in another process than the player), armed by clicking its check
// box on the hero page and fired by a hotkey press from here, as a player
// does. Beside it, in the same run, the reference: a plain macro tool
// (bench_plain_player.exe, a process of its own) that watches the same key
// with GetAsyncKeyState every 10 ms and plays the same steps with
// keybd_event / mouse_event + Sleep.
//
// Printed per combo and over all: each step's error (an interval between two
// events the game window received against its nominal interval), and the
// latency from the hotkey's key-down reaching the game window to the first
// event of the combo reaching it. The same events are also timed where the
// system takes them in, by low-level hooks of this process: under Wine a
// window of another process receives each event after a delivery of its own
// that varies by about a millisecond, for both players alike, and the hooks
// show the players' own timing without it. Asserts nothing.
//
//   bench_combos.exe [PASSES]     (default 1: each combo once each way)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/combos/plain_player.h"
#include "bench/figures.h"
#include "combos/combo_player.h"
#include "combos/combo_table.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/input_recorder.h"

namespace {

using driver::GameWindow;

struct Run {
  bool complete = false;           // every event came, in order
  double latencyMs = 0;            // hotkey down received to the first event received
  std::vector<double> stepErrors;  // |interval - nominal interval| of each step
};

bool IsKey(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

UINT MessageOf(const ComboEvent& e) {
  const bool right = e.value == kComboClickRight;
  switch (e.kind) {
    case ComboEvent::KeyDown: return WM_KEYDOWN;
    case ComboEvent::KeyUp: return WM_KEYUP;
    case ComboEvent::ButtonDown: return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case ComboEvent::ButtonUp: return right ? WM_RBUTTONUP : WM_LBUTTONUP;
  }
  return 0;
}

// What the game window received after the hotkey press, judged against the
// sequence. The hotkey's own events (they reach the game too) give the
// trigger time and are left out.
Run Judge(const std::vector<GameWindow::Event>& all, int hotkey, std::span<const ComboStep> steps) {
  Run run;
  int64_t trigger = 0;
  std::vector<GameWindow::Event> got;
  for (const GameWindow::Event& e : all) {
    if (IsKey(e.message) && e.vk == hotkey) {
      if (e.message == WM_KEYDOWN && trigger == 0) trigger = e.time;
      continue;
    }
    got.push_back(e);
  }
  const std::vector<ComboEvent> nominal = NominalEvents(steps);
  if (trigger == 0 || got.size() != nominal.size() || got.empty()) return run;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].message != MessageOf(nominal[i])) return run;
    if (IsKey(got[i].message) && got[i].vk != nominal[i].value) return run;
  }
  run.complete = true;
  run.latencyMs = rt::CounterMs(got.front().time - trigger);
  for (size_t i = 1; i < got.size(); ++i) {
    const double error = rt::CounterMs(got[i].time - got[i - 1].time) - (nominal[i].atMs - nominal[i - 1].atMs);
    run.stepErrors.push_back(error < 0 ? -error : error);
  }
  return run;
}

// What one press brought: as the game window received it, and as the
// system took it in.
struct Seen {
  std::vector<GameWindow::Event> window, system;
};

// The hooks' records as game events, in the order the system took them in.
std::vector<GameWindow::Event> SystemEvents(const InputRecorder& hooks) {
  std::vector<GameWindow::Event> events;
  for (const KeyRecord& k : hooks.Keys()) events.push_back({k.message, static_cast<int>(k.vk), {}, k.seen});
  for (const MouseRecord& m : hooks.Mice()) events.push_back({m.message, 0, m.screen, m.seen});
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return events;
}

// A player's press of the hotkey with the game in front and the cursor on
// it; what the game received until nothing more came.
Seen PressHotkey(GameWindow& game, InputRecorder& hooks, int hotkey) {
  game.TakeFocus();
  driver::MoveCursor(herotest::kGameCursor);
  Sleep(100);
  game.Clear();
  hooks.Clear();
  driver::TapKey(hotkey, herotest::kTapHoldMs);
  // Longer than the longest wait of a sequence (800 ms).
  game.WaitForQuiet(1200, 20000);
  return {game.Events(), SystemEvents(hooks)};
}

struct Judged {
  Run window, system;
};

Judged JudgeBoth(const Seen& seen, int hotkey, std::span<const ComboStep> steps) {
  return {Judge(seen.window, hotkey, steps), Judge(seen.system, hotkey, steps)};
}

Judged PlayPlain(GameWindow& game, InputRecorder& hooks, int entry, int hotkey, std::span<const ComboStep> steps) {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kPlainPlayerReadyEvent);
  ResetEvent(ready);
  std::wstring cmd = L"\"" + driver::ProgramFolder() + L"bench_plain_player.exe\" " + std::to_wstring(entry);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Judged run;
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    if (WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0) run = JudgeBoth(PressHotkey(game, hooks, hotkey), hotkey, steps);
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(ready);
  return run;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double rank = p * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(rank);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct Totals {
  std::vector<double> steps, latencies;
  int incomplete = 0;
  void Add(const Run& run) {
    if (!run.complete) {
      ++incomplete;
      return;
    }
    steps.insert(steps.end(), run.stepErrors.begin(), run.stepErrors.end());
    latencies.push_back(run.latencyMs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  driver::KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  if (!main) {
    std::printf("Keldra's window did not show\n");
    return 1;
  }
  GameWindow game(herotest::kGameArea);
  // Its catching window is one pixel in a corner nothing uses.
  InputRecorder hooks(RECT{0, 0, 1, 1});
  Sleep(1000);  // the start-up's browser pages and balloons come and go

  std::printf("Combos: the real Keldra.exe (hotkey poll, combo thread) and a plain keybd_event + Sleep\n"
              "macro tool in a process of its own (reference), received by a game window in a third.\n"
              "  step: |interval - nominal| between two events received; latency: hotkey down received\n"
              "  to the combo's first event received\n");
  std::printf("  %-10s %4s %5s | %8s %8s %8s | %8s %8s %8s\n", "combo", "key", "steps", "latency", "median",
              "worst", "latency", "median", "worst");
  Totals keldraTotals, plainTotals, keldraSystem, plainSystem;
  for (int pass = 0; pass < passes; ++pass) {
    for (int entry = 1; entry <= ComboEntryCount(); ++entry) {
      const auto& table = ComboOptionTable();
      const ComboOption& option = *std::find_if(
          table.begin(), table.end(), [entry](const ComboOption& o) { return ComboEntryIndex(o) == entry; });
      Judged both;
      if (herotest::CheckOption(main, option.checkBox)) {
        both = JudgeBoth(PressHotkey(game, hooks, option.hotkey), option.hotkey, option.sequence);
        // Unchecking any option disarms every hotkey, so the reference plays
        // alone.
        herotest::ClickOption(main, option.checkBox, false);
      }
      const Judged plain = PlayPlain(game, hooks, entry, option.hotkey, option.sequence);
      const Run& k = both.window;
      const Run& p = plain.window;
      keldraTotals.Add(k);
      plainTotals.Add(p);
      keldraSystem.Add(both.system);
      plainSystem.Add(plain.system);
      const std::string name(option.checkBox);  // GBK, printed as bytes
      auto cells = [](const Run& r) {
        char text[64];
        if (!r.complete) return std::string("  incomplete or out of order ");
        std::snprintf(text, sizeof text, "%8.1f %8.2f %8.2f", r.latencyMs, Percentile(r.stepErrors, 0.5),
                      Max(r.stepErrors));
        return std::string(text);
      };
      std::printf("  %-10s %4c %5zu | %s | %s\n", name.c_str(), option.hotkey,
                  NominalEvents(option.sequence).size() - 1, cells(k).c_str(), cells(p).c_str());
      std::fflush(stdout);
    }
  }

  std::printf("\n%zu steps of Keldra, %zu of the reference; incomplete runs: Keldra %d, reference %d\n",
              keldraTotals.steps.size(), plainTotals.steps.size(), keldraTotals.incomplete, plainTotals.incomplete);
  if (keldraTotals.steps.empty() || plainTotals.steps.empty()) return 1;
  const std::vector<double>& ks = keldraTotals.steps;
  const std::vector<double>& ps = plainTotals.steps;
  const std::vector<double>& kl = keldraTotals.latencies;
  const std::vector<double>& pl = plainTotals.latencies;
  std::printf("  |step error| median %.3f ms against %.3f ms, p90 %.3f against %.3f, p99 %.3f against %.3f,"
              " max %.2f against %.2f\n",
              Percentile(ks, 0.5), Percentile(ps, 0.5), Percentile(ks, 0.9), Percentile(ps, 0.9),
              Percentile(ks, 0.99), Percentile(ps, 0.99), Max(ks), Max(ps));
  std::printf("  latency median %.1f ms against %.1f ms, p90 %.1f against %.1f, max %.1f against %.1f\n",
              Percentile(kl, 0.5), Percentile(pl, 0.5), Percentile(kl, 0.9), Percentile(pl, 0.9), Max(kl), Max(pl));
  const char* kPlain = "keybd_event + Sleep player";
  PrintFigure("combo step error, median", Percentile(ks, 0.5), kPlain, Percentile(ps, 0.5), "ms",
              "Keldra <= 1 ms, ratio <= 0.5");
  PrintFigure("combo step error, p99", Percentile(ks, 0.99), kPlain, Percentile(ps, 0.99), "ms");
  PrintFigure("hotkey press to first key, median", Percentile(kl, 0.5), kPlain, Percentile(pl, 0.5), "ms");
  PrintFigure("hotkey press to first key, p90", Percentile(kl, 0.9), kPlain, Percentile(pl, 0.9), "ms");

  const std::vector<double>& kh = keldraSystem.steps;
  const std::vector<double>& ph = plainSystem.steps;
  std::printf("\nThe same steps where the system took them in (low-level hooks in this process; incomplete runs:"
              " Keldra %d, reference %d):\n",
              keldraSystem.incomplete, plainSystem.incomplete);
  std::printf("  |step error| median %.3f ms against %.3f ms, p90 %.3f against %.3f, p99 %.3f against %.3f,"
              " max %.2f against %.2f\n",
              Percentile(kh, 0.5), Percentile(ph, 0.5), Percentile(kh, 0.9), Percentile(ph, 0.9),
              Percentile(kh, 0.99), Percentile(ph, 0.99), Max(kh), Max(ph));
  if (!kh.empty() && !ph.empty()) {
    PrintFigure("combo step error taken in by the system, median", Percentile(kh, 0.5), kPlain, Percentile(ph, 0.5),
                "ms", "Keldra <= 1 ms, ratio <= 0.5");
    PrintFigure("combo step error taken in by the system, p99", Percentile(kh, 0.99), kPlain, Percentile(ph, 0.99),
                "ms");
  }

  PostMessageW(main, WM_CLOSE, 0, 0);
  keldra.WaitForExit();
  return 0;
}
