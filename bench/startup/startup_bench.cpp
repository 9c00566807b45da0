// How fast does Keldra.exe show its window, and how much memory does it hold
// once running? Prints figures beside a minimal Win32 program that opens one
// window (bench_startup_reference.exe), measured in the same run, alternating
// the two; asserts nothing.
//
// For each run: the time from just before CreateProcess to the program's
// window being visible (polled every millisecond), and the working set 5 s
// after the start. (The idle CPU is measured by idle_cpu.sh from Linux:
// under Wine, GetProcessTimes of another process reports a small part of it.)
//
// Keldra's three start pages go to the tests' stand-in browser, which ends at
// once, so no browser window is measured along with it.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "tests/support/keldra_driver.h"

namespace {

struct Run {
  double shownMs = -1;
  double workingSetMb = 0;
};

struct Search {
  DWORD pid;
  const wchar_t* title;
  bool found;
};

BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  if (std::wstring(title) == s->title) {
    s->found = true;
    return FALSE;
  }
  return TRUE;
}

void WaitUntilMs(int64_t start, double ms) {
  while (rt::CounterMs(rt::CounterNow() - start) < ms) Sleep(5);
}

Run Measure(const std::wstring& exe, const wchar_t* title) {
  Run run;
  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const int64_t start = rt::CounterNow();
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return run;
  for (;;) {
    Search s{pi.dwProcessId, title, false};
    EnumWindows(FindShown, reinterpret_cast<LPARAM>(&s));
    if (s.found) {
      run.shownMs = rt::CounterMs(rt::CounterNow() - start);
      break;
    }
    if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0 || rt::CounterMs(rt::CounterNow() - start) > 30000)
      break;
  }
  WaitUntilMs(start, 5000);
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) run.workingSetMb = pmc.WorkingSetSize / (1024.0 * 1024.0);
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  Sleep(500);  // let the desktop settle before the next start
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  driver::RegisterStandInBrowser();
  SetEnvironmentVariableW(L"KELDRA_BROWSER_LOG", L"");
  const std::wstring folder = driver::ProgramFolder();
  const std::wstring keldra = folder + L"Keldra.exe", reference = folder + L"bench_startup_reference.exe";

  // One start of each first, unmeasured: the first start of a program pays
  // for reading its image from disk.
  Measure(reference, L"Reference");
  Measure(keldra, L"Keldra");

  std::vector<Run> k, r;
  for (int i = 0; i < runs; ++i) {
    r.push_back(Measure(reference, L"Reference"));
    k.push_back(Measure(keldra, L"Keldra"));
    std::printf("run %d: window shown  Keldra %7.1f ms  reference %7.1f ms | working set at 5 s  Keldra %6.1f MB  "
                "reference %6.1f MB\n",
                i + 1, k.back().shownMs, r.back().shownMs, k.back().workingSetMb, r.back().workingSetMb);
    std::fflush(stdout);
  }
  auto med = [](const std::vector<Run>& v, double Run::*field) {
    std::vector<double> x;
    for (const Run& run : v) x.push_back(run.*field);
    return Median(x);
  };
  // A start that never showed its window (a program failing to start, or a
  // Wine environment that is not up) is no figure: say so rather than print
  // a median of failures.
  int failed = 0;
  for (const auto* v : {&k, &r})
    for (const Run& run : *v) failed += run.shownMs < 0;
  if (failed) {
    std::printf("\n%d start(s) showed no window in 30 s: no figures\n", failed);
    return 1;
  }
  const double ks = med(k, &Run::shownMs), rs = med(r, &Run::shownMs);
  const double kw = med(k, &Run::workingSetMb), rw = med(r, &Run::workingSetMb);
  std::printf("\nmedians of %d runs:\n", runs);
  std::printf("  process start to window shown: Keldra %.1f ms, reference %.1f ms, ratio %.2f\n", ks, rs, ks / rs);
  std::printf("  working set 5 s after start:   Keldra %.1f MB, reference %.1f MB, ratio %.2f\n", kw, rw, kw / rw);
  const char* kMinimal = "minimal Win32 window program";
  PrintFigure("start-up to window shown, median", ks, kMinimal, rs, "ms", "ratio <= 1.2");
  PrintFigure("working set 5 s after start, median", kw, kMinimal, rw, "MB", "ratio <= 1.5");
  return 0;
}
