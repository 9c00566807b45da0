// Keldra.exe as a process of its own: started with the test's additions to
// its environment, its trace read, ended; and the game folder it finds in
// the registry.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace driver {

// The game's InstallPath in the registry's 32-bit view, as the game's
// installer writes it (HKLM\SOFTWARE\Tencent\LOL); empty optional removes the
// value. Gives whether it worked.
bool SetInstallPath(const std::optional<std::string>& gbkFolder);

struct KeldraOptions {
  std::vector<std::pair<std::wstring, std::wstring>> environment;  // added for the program only
  std::wstring workingFolder;                                      // empty: the test's own
  std::wstring exe;                                                // empty: Keldra.exe beside the test
};

// One run of Keldra.exe, with its trace (KELDRA_TRACE) in a file of the
// test's own. Ended when the object goes, if it still runs.
class KeldraProcess {
 public:
  explicit KeldraProcess(KeldraOptions options = {});
  ~KeldraProcess();
  KeldraProcess(const KeldraProcess&) = delete;
  KeldraProcess& operator=(const KeldraProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Pid() const { return pi_.dwProcessId; }
  HANDLE Process() const { return pi_.hProcess; }
  bool Running() const;

  // The visible top-level window titled `title` of this process; nullptr
  // when none shows within the time or the process ends first.
  HWND WaitForWindow(std::wstring_view title, int timeoutMs = 15000) const;
  HWND WaitForMainWindow(int timeoutMs = 15000) const { return WaitForWindow(L"Keldra", timeoutMs); }
  // The exit code, or -1 when the process has not ended within the time.
  int WaitForExit(int timeoutMs = 20000) const;
  void Terminate();
  std::vector<std::string> TraceLines() const;

 private:
  std::wstring trace_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

}  // namespace driver
