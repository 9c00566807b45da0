#include "tests/support/map_server.h"

#include <windows.h>

#include "tests/support/keldra_driver.h"

#ifndef KELDRA_MAP_SERVER_DIR
#error "KELDRA_MAP_SERVER_DIR names the fixture's server folder"
#endif

namespace driver {

std::string TestMapServerAddress() {
  std::vector<uint8_t> port = ReadFileBytes(WinePath(KELDRA_MAP_SERVER_DIR "/port"));
  std::string text(port.begin(), port.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? std::string() : "http://127.0.0.1:" + text + "/";
}

std::wstring TestMapServerFile(int k) {
  return WinePath(KELDRA_MAP_SERVER_DIR "/www/map" + std::to_string(k) + ".zip");
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buf, buf + got);
  CloseHandle(f);
  return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return names;
  do {
    if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) names.push_back(fd.cFileName);
  } while (FindNextFileW(f, &fd));
  FindClose(f);
  return names;
}

}  // namespace driver
