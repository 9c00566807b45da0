// Processes of the test's own that play what another program on the
// player's machine does to Keldra: one holds a file open without sharing (as
// the running game holds its textures), one is a map server that the test
// kills in the middle of a download.
#pragma once
#include <windows.h>

#include <string>

namespace loadtest {

// file_holder.exe holding `path` open without sharing, from construction
// until the object goes (the process is then ended).
class HeldFile {
 public:
  explicit HeldFile(const std::wstring& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  // Whether the holder has the file open.
  bool Held() const { return held_; }
  void Release();

 private:
  PROCESS_INFORMATION pi_{};
  bool held_ = false;
};

// map_server_process.exe: an HTTP server on 127.0.0.1 that serves every
// path as the same body of `bodySize` bytes (driver::TestBody), honouring
// Range, slowly: `bytesPerStep` per connection every 10 ms.
class ServerProcess {
 public:
  ServerProcess(size_t bodySize, size_t bytesPerStep);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  // "http://127.0.0.1:PORT/", empty when the server did not start.
  const std::string& Address() const { return address_; }
  // Ends the process at once, as a crash or a kill -9 would: its
  // connections go with it, in the middle of what they were sending.
  void Kill();

 private:
  PROCESS_INFORMATION pi_{};
  std::string address_;
};

}  // namespace loadtest
