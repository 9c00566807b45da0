#include "tests/support/driver_browser.h"

#include <windows.h>

#include <algorithm>
#include <sstream>

#include "tests/support/driver_folders.h"

namespace driver {

namespace {

std::wstring StandInBrowserPath() { return ProgramFolder() + L"browser_stand_in.exe"; }

}  // namespace

bool RegisterStandInBrowser() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\iexplore.exe", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring path = StandInBrowserPath();
  LONG r = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return false;
  // Wine's own iexplore.exe would be found before the App Paths entry. It is
  // disabled in the prefix's registry rather than through WINEDLLOVERRIDES:
  // a Wine process hands its children its own Unix environment, so an
  // override set by a test would not reach the browser that Keldra starts.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  r = RegSetValueExW(key, L"iexplore.exe", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

std::vector<std::pair<std::wstring, std::wstring>> StandInBrowserEnvironment(const std::wstring& logFile) {
  return {{L"KELDRA_BROWSER_LOG", logFile}};
}

std::vector<std::string> StandInBrowserAddresses(const std::wstring& logFile) {
  std::vector<std::pair<unsigned long long, std::string>> starts;
  HANDLE f = CreateFileW(logFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(f);
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    starts.emplace_back(std::stoull(line.substr(0, space)), line.substr(space + 1));
  }
  std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> addresses;
  for (auto& [time, address] : starts) addresses.push_back(address);
  return addresses;
}

}  // namespace driver
