#include "platform/download/download_plan.h"

#include <algorithm>

#include "platform/runtime/gbk_scan.h"

namespace download {

std::vector<Part> SplitIntoParts(int64_t total, int connections) {
  std::vector<Part> parts;
  if (total <= 0) return parts;
  const int64_t count = std::min<int64_t>(std::max(connections, 1), total);
  const int64_t base = total / count, extra = total % count;
  int64_t first = 0;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t size = base + (i < extra ? 1 : 0);
    parts.push_back({first, first + size - 1});
    first += size;
  }
  return parts;
}

std::string NumberedName(std::string_view path, int n) {
  size_t back = rt::FindLastGbkChar(path, '\\');
  size_t fore = rt::FindLastGbkChar(path, '/');
  size_t nameStart = 0;
  if (back != std::string_view::npos) nameStart = back + 1;
  if (fore != std::string_view::npos) nameStart = std::max(nameStart, fore + 1);
  std::string_view name = path.substr(nameStart);
  size_t dot = rt::FindLastGbkChar(name, '.');
  // ".zip" alone is a name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return std::string(path) + "(" + std::to_string(n) + ")";
  return std::string(path.substr(0, nameStart + dot)) + "(" + std::to_string(n) + ")" +
         std::string(name.substr(dot));
}

}  // namespace download
