// The nginx map server that the test run starts (scripts/map-server.sh, as
// the ctest fixture map_server): where it listens and the files it serves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// "http://127.0.0.1:PORT/", or "" when the fixture has not started it.
std::string TestMapServerAddress();
// The archive it serves as map `k` (1-5), by its ASCII name; the server
// knows the same file under the map's GBK name.
std::wstring TestMapServerFile(int k);

// The game's archive list as the program carries it (data/assets/lists),
// read from the source tree: the default list, and the default list with
// one map's archive name on a line of its own after it (what a map install
// leaves).
std::vector<uint8_t> DefaultClientZipsList();
std::vector<uint8_t> ClientZipsListWith(std::string_view mapFile);

}  // namespace driver
