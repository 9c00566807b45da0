// GBK text in the source: "替换成功！"_gbk is the GBK bytes of the text (code
// page 936), made by the compiler from the UTF-8 source, as a pointer to a
// zero-terminated constant that lives for the whole program. Any compiler of
// C++20 takes it (the GNU string literal operator template, which GCC and
// clang both have); a character that GBK lacks does not compile.
//
// Narrow literals without the suffix are plain UTF-8/ASCII: every literal
// with a character beyond ASCII carries the suffix (scripts/check-literals.py
// keeps it so).
#pragma once
#include <cstddef>
#include <cstdint>

namespace gbk_literal {

// Four bytes an entry: the character (UTF-16, big-endian), then its GBK bytes;
// in character order.
inline constexpr char kTable[] =
#include "gbk_table.inc"
    ;
inline constexpr size_t kEntries = (sizeof kTable - 1) / 4;

constexpr unsigned TableByte(size_t entry, size_t k) { return static_cast<unsigned char>(kTable[entry * 4 + k]); }

constexpr uint16_t GbkOf(char32_t c) {
  size_t lo = 0, hi = kEntries;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if ((TableByte(mid, 0) << 8 | TableByte(mid, 1)) < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < kEntries && (TableByte(lo, 0) << 8 | TableByte(lo, 1)) == c) {
    return static_cast<uint16_t>(TableByte(lo, 2) << 8 | TableByte(lo, 3));
  }
  throw "a character that GBK does not have";  // a compile error where it is used
}

// GBK is never longer than UTF-8 (one byte for ASCII, two for the rest), so
// the result fits in the source's size.
template <size_t N>
struct Converted {
  char bytes[N]{};
};

template <size_t N>
constexpr Converted<N> ToGbk(const char (&utf8)[N]) {
  Converted<N> out{};
  size_t o = 0;
  for (size_t i = 0; i + 1 < N;) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.bytes[o++] = static_cast<char>(b);
      ++i;
      continue;
    }
    const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t c = b & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(length);
    const uint16_t g = GbkOf(c);
    out.bytes[o++] = static_cast<char>(g >> 8);
    out.bytes[o++] = static_cast<char>(g & 0xFF);
  }
  return out;
}

template <char... C>
struct Utf8 {
  static constexpr char bytes[sizeof...(C) + 1] = {C..., 0};
};
template <char... C>
inline constexpr Converted<sizeof...(C) + 1> kGbk = ToGbk(Utf8<C...>::bytes);

}  // namespace gbk_literal

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename T, T... C>
constexpr const char* operator""_gbk() {
  return gbk_literal::kGbk<C...>.bytes;
}
#pragma GCC diagnostic pop
