#include "tests/support/driver_process.h"

#include <cstdio>
#include <sstream>

#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/unique_handle.h"
#include "tests/support/driver_browser.h"
#include "tests/support/driver_folders.h"
#include "tests/support/driver_internal.h"
#include "tests/support/driver_waits.h"

namespace driver {

bool SetInstallPath(const std::optional<std::string>& gbkFolder) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tencent\\LOL", 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG r;
  if (gbkFolder) {
    std::wstring value = GbkToWide(*gbkFolder);
    r = RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  } else {
    r = RegDeleteValueW(key, L"InstallPath");
    if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

namespace {

// Every Keldra this test program starts belongs to one job that ends them
// when the test program ends, however it ends: a test that ctest stops at
// its timeout must not leave its Keldra (and that Keldra's windows) on the
// desktop, where the tests after it would click on the wrong window.
HANDLE TestJob() {
  static const rt::UniqueHandle job = [] {
    rt::UniqueHandle made(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (made && !SetInformationJobObject(made.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      made.Reset();
    }
    return made;
  }();
  return job.Get();
}

}  // namespace

KeldraProcess::KeldraProcess(KeldraOptions options) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"ktr", 0, file);
  trace_ = file;
  std::wstring exe = options.exe.empty() ? ProgramFolder() + L"Keldra.exe" : options.exe;
  std::wstring cmd = L"\"" + exe + L"\"";

  // The program's environment: ours, with the trace and the additions.
  std::vector<std::pair<std::wstring, std::wstring>> added = options.environment;
  added.emplace_back(L"KELDRA_TRACE", trace_);
  // Keldra opens three web pages at every start. They go to the stand-in
  // browser, which ends at once (recording them only when the test named a
  // log), rather than leaving three of Wine's browser windows open on the
  // test desktop.
  bool logChosen = false;
  for (const auto& [name, value] : added) logChosen |= name == L"KELDRA_BROWSER_LOG";
  RegisterStandInBrowser();
  if (!logChosen) added.emplace_back(L"KELDRA_BROWSER_LOG", L"");
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const auto& [name, value] : added) {
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(name.c_str(), buf, 32768);
    saved.emplace_back(name, n ? std::optional<std::wstring>(std::wstring(buf, n)) : std::nullopt);
    SetEnvironmentVariableW(name.c_str(), value.c_str());
  }
  auto launch = [&] {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &si, &pi_);
    // Into the job once it runs. (Started suspended instead, Keldra under
    // Wine now and then missed the first combo key a test pressed.)
    if (started_) {
      if (HANDLE job = TestJob()) AssignProcessToJobObject(job, pi_.hProcess);
    }
  };
  launch();
  // Now and then, on a loaded machine, a program Wine starts ends before any
  // of its code has run (the same launch failure cmake/wine-run.sh meets):
  // the first line of the trace never comes. Such a start is tried once
  // more; a program that really fails at its start has traced its first step.
  const bool ran = started_ && WaitUntil([&] { return !Running() || !TraceLines().empty(); }, 10000) &&
                   !TraceLines().empty();
  if (!ran && (!started_ || !Running())) {
    DWORD code = 0;
    if (started_) {
      GetExitCodeProcess(pi_.hProcess, &code);
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
      pi_ = {};
    }
    std::fprintf(stderr, "driver: the program ended (code %lu) before its code ran; starting it again\n",
                 static_cast<unsigned long>(code));
    launch();
  }
  for (const auto& [name, value] : saved) SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}

KeldraProcess::~KeldraProcess() {
  Terminate();
  if (started_) {
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  DeleteFileW(trace_.c_str());
}

bool KeldraProcess::Running() const {
  return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

void KeldraProcess::Terminate() {
  if (Running()) {
    TerminateProcess(pi_.hProcess, 99);
    WaitForSingleObject(pi_.hProcess, 5000);
  }
}

HWND KeldraProcess::WaitForWindow(std::wstring_view title, int timeoutMs) const {
  if (!started_) return nullptr;
  const int64_t start = rt::CounterNow();
  for (;;) {
    // Complete: some of the start-up runs just after the window shows.
    HWND found = detail::FindTop(pi_.dwProcessId, title, L"");
    if (found && GetPropW(found, kit::kWindowReadyProperty)) return found;
    if (WaitForSingleObject(pi_.hProcess, 10) == WAIT_OBJECT_0) return nullptr;
    if (rt::CounterMs(rt::CounterNow() - start) > timeoutMs) return nullptr;
  }
}

int KeldraProcess::WaitForExit(int timeoutMs) const {
  if (!started_) return -1;
  if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(pi_.hProcess, &code);
  return static_cast<int>(code);
}

std::vector<std::string> KeldraProcess::TraceLines() const {
  std::string bytes;
  HANDLE f = CreateFileW(trace_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(f);
  }
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace driver
