#include "tests/support/map_server.h"

#include <windows.h>

#include "tests/support/keldra_driver.h"

#ifndef KELDRA_DATA_DIR
#error "KELDRA_DATA_DIR names the source tree's data folder"
#endif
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

std::vector<uint8_t> DefaultClientZipsList() {
  return ReadFileBytes(WinePath(KELDRA_DATA_DIR "/assets/lists/clientzips.txt"));
}

std::vector<uint8_t> ClientZipsListWith(std::string_view mapFile) {
  std::vector<uint8_t> list = DefaultClientZipsList();
  const std::string tail = "\r\n" + std::string(mapFile);
  list.insert(list.end(), tail.begin(), tail.end());
  return list;
}

}  // namespace driver
