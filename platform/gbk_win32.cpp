#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr UINT kGbkCodePage = 936;
// The system's converters take int sizes: longer texts go in pieces.
constexpr size_t kPiece = size_t{1} << 30;

// Where a piece of `gbk` that starts at `from` may end, at most `most` bytes
// on, without cutting a character in two. A byte below 0x40 is neither the
// first nor the second byte of a double-byte character, so the piece ends
// after the last such byte it holds; a piece without one is walked from
// its start.
size_t GbkPieceEnd(std::string_view gbk, size_t from, size_t most) {
  most = std::max<size_t>(most, 2);
  const size_t limit = from + std::min(most, gbk.size() - from);
  if (limit == gbk.size()) return limit;
  for (size_t i = limit; i > from; --i) {
    if (static_cast<unsigned char>(gbk[i - 1]) < 0x40) return i;
  }
  size_t i = from;
  for (;;) {
    const size_t step = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// Where a piece of UTF-16 may end: never between the two halves of a pair.
size_t WidePieceEnd(std::wstring_view wide, size_t from, size_t most) {
  size_t end = from + std::min(std::max<size_t>(most, 2), wide.size() - from);
  if (end < wide.size() && wide[end - 1] >= 0xD800 && wide[end - 1] <= 0xDBFF) --end;
  return end;
}

}  // namespace

std::wstring GbkToWide(std::string_view gbk, size_t most) {
  std::wstring out;
  for (size_t from = 0; from < gbk.size();) {
    const size_t end = GbkPieceEnd(gbk, from, most);
    const int size = static_cast<int>(end - from);
    const int n = MultiByteToWideChar(kGbkCodePage, 0, gbk.data() + from, size, nullptr, 0);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(std::max(n, 0)));
    if (n > 0) MultiByteToWideChar(kGbkCodePage, 0, gbk.data() + from, size, out.data() + at, n);
    from = end;
  }
  return out;
}

std::string WideToGbk(std::wstring_view wide, size_t most) {
  std::string out;
  for (size_t from = 0; from < wide.size();) {
    const size_t end = WidePieceEnd(wide, from, most);
    const int size = static_cast<int>(end - from);
    const int n = WideCharToMultiByte(kGbkCodePage, 0, wide.data() + from, size, nullptr, 0, nullptr, nullptr);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(std::max(n, 0)));
    if (n > 0) WideCharToMultiByte(kGbkCodePage, 0, wide.data() + from, size, out.data() + at, n, nullptr, nullptr);
    from = end;
  }
  return out;
}

std::wstring GbkToWide(std::string_view gbk) { return GbkToWide(gbk, kPiece); }
std::string WideToGbk(std::wstring_view wide) { return WideToGbk(wide, kPiece); }
