// How a download is laid out: the parts of the file its connections fetch,
// and the numbered name a download takes when its file is already there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace download {

struct Part {
  int64_t first = 0;  // byte offsets in the file, both included
  int64_t last = 0;
  int64_t Size() const { return last - first + 1; }
};

// `total` bytes cut into at most `connections` consecutive parts of nearly
// equal size (the first ones one byte larger where it does not divide), never
// more parts than bytes; none for an empty file. Connections below 1 count
// as 1.
std::vector<Part> SplitIntoParts(int64_t total, int connections);

// The path with "(n)" put before the extension of its file name: "a\城市之风.zip"
// and 1 give "a\城市之风(1).zip"; a name without an extension gets it at the
// end. Separators are found character by character over GBK.
std::string NumberedName(std::string_view path, int n);

}  // namespace download
