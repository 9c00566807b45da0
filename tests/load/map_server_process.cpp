// A map server in a process of its own, for a test that kills it in the
// middle of a download: map_server_process.exe PORT-FILE BODY-SIZE
// BYTES-PER-STEP. Every path is the same body (driver::TestBody), its parts
// answered as Range asks, BYTES-PER-STEP bytes per connection every 10 ms.
// The port goes to PORT-FILE, followed by a line end, once it listens. It
// serves until it is ended.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/gbk.h"
#include "tests/support/http_test_server.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 1;
  const std::string body = driver::TestBody(static_cast<size_t>(std::wcstoull(argv[2], nullptr, 10)));
  const size_t step = std::max<size_t>(static_cast<size_t>(std::wcstoull(argv[3], nullptr, 10)), 1);
  driver::HttpTestServer server([&](const driver::HttpRequestSeen& r, driver::HttpExchange& x) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(r.rangeStart, 0));
    if (first >= body.size()) {
      x.Send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    x.Send("HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(body.size() - first) +
           "\r\nContent-Range: bytes " + std::to_string(first) + "-" + std::to_string(body.size() - 1) + "/" +
           std::to_string(body.size()) + "\r\n\r\n");
    for (size_t at = first; at < body.size(); at += step) {
      if (!x.Send(std::string_view(body).substr(at, step))) return;
      x.Pause(10);
    }
  });
  const std::string port = std::to_string(server.Port()) + "\n";
  HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  WriteFile(file, port.data(), static_cast<DWORD>(port.size()), &written, nullptr);
  CloseHandle(file);
  Sleep(INFINITE);
  return 0;
}
