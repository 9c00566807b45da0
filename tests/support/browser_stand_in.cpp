// Stands in for Internet Explorer in tests, so that no real browser runs:
// registered as iexplore.exe's App Paths entry (driver::RegisterStandInBrowser),
// it appends "<its creation time> <its parameters>" as one line to the file
// named by KELDRA_BROWSER_LOG, when that is set, and ends at once.
#include <windows.h>

#include <string>

namespace {

// The command line after the program's own name: what the shell passed as
// the parameters.
std::wstring Parameters() {
  const wchar_t* p = GetCommandLineW();
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t log[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"KELDRA_BROWSER_LOG", log, MAX_PATH) == 0 || log[0] == 0) return 0;
  FILETIME created{}, unused{};
  GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
  const unsigned long long when = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  std::wstring line = std::to_wstring(when) + L" " + Parameters() + L"\r\n";
  int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
  // Three of these may start at once: each appends its line in one write,
  // retrying while another holds the file.
  for (int attempt = 0; attempt < 200; ++attempt) {
    HANDLE f = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(f);
      return 0;
    }
    Sleep(10);
  }
  return 1;
}
