// Host build of the GBK conversions, for the logic's native tests and fuzz
// targets. It must give the bytes and characters that Windows' code page 936
// gives, invalid input included, or the native tests would check something
// the program never does:
// - every valid GBK character as iconv's CP936 has it (they agree);
// - the user-defined areas as Windows maps them, into the private use area
//   (iconv's GB18030 has the same places, but for a few that it later
//   moved to real characters: those are listed below);
// - 0x80 is the euro sign and 0xFF is U+F8F5, single bytes;
// - a lead byte with a trail that makes no character gives one "?" and takes
//   the trail with it, unless the trail is a zero byte, which stays; a lead
//   byte at the end gives "?";
// - a character without a GBK form becomes "?" (Windows picks a look-alike
//   for a few hundred of them, none of which a GBK text ever decodes to: the
//   way back from any decoded text is the same on both).
#include "platform/gbk.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr char32_t kNone = 0;
constexpr char32_t kQuestion = U'?';

// Pairs whose Windows character is in the private use area where iconv's
// GB18030 gives a real character: first pair, last pair, first character.
struct PairRun {
  uint16_t first, last;
  char16_t character;
};
constexpr PairRun kWindowsPrivateUse[] = {
    {0xA2E3, 0xA2E3, 0xE76C}, {0xA6D9, 0xA6DF, 0xE78D}, {0xA6EC, 0xA6ED, 0xE794}, {0xA6F3, 0xA6F3, 0xE796},
    {0xA8BC, 0xA8BC, 0xE7C7}, {0xA8BF, 0xA8BF, 0xE7C8}, {0xA989, 0xA995, 0xE7E7}, {0xFE50, 0xFE7E, 0xE815},
    {0xFE80, 0xFEA0, 0xE844},
};

// One character of `bytes` in `charset` as a code point; kNone when iconv
// makes none of all of them.
char32_t DecodeOne(iconv_t cd, const char* bytes, size_t size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char32_t out[4] = {};
  char* in = const_cast<char*>(bytes);
  size_t inLeft = size;
  char* o = reinterpret_cast<char*>(out);
  size_t oLeft = sizeof out;
  if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) || inLeft != 0) return kNone;
  if (sizeof out - oLeft != sizeof(char32_t)) return kNone;
  return out[0];
}

struct Tables {
  std::array<char32_t, 256> single{};       // one-byte characters; kNone for lead bytes
  std::vector<char32_t> pairs;              // (lead - 0x81) * 256 + trail; kNone: no character
  std::vector<uint16_t> reverse;            // BMP code point -> GBK (one or two bytes); 0: none

  Tables() : pairs(126 * 256, kNone), reverse(0x10000, 0) {
    iconv_t cp936 = iconv_open("UTF-32LE", "CP936");
    iconv_t gb18030 = iconv_open("UTF-32LE", "GB18030");
    for (int b = 0; b < 0x80; ++b) single[b] = static_cast<char32_t>(b);
    single[0x80] = 0x20AC;
    single[0xFF] = 0xF8F5;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char32_t c = cp936 != reinterpret_cast<iconv_t>(-1) ? DecodeOne(cp936, pair, 2) : kNone;
        if (c == kNone && gb18030 != reinterpret_cast<iconv_t>(-1)) {
          const char32_t g = DecodeOne(gb18030, pair, 2);
          if (g >= 0xE000 && g <= 0xF8FF) c = g;
        }
        pairs[(lead - 0x81) * 256 + trail] = c;
      }
    }
    for (const PairRun& run : kWindowsPrivateUse) {
      for (unsigned p = run.first; p <= run.last; ++p) {
        pairs[((p >> 8) - 0x81) * 256 + (p & 0xFF)] = run.character + (p - run.first);
      }
    }
    if (cp936 != reinterpret_cast<iconv_t>(-1)) iconv_close(cp936);
    if (gb18030 != reinterpret_cast<iconv_t>(-1)) iconv_close(gb18030);
    // The way back is the way there, reversed; single bytes win.
    for (size_t i = 0; i < pairs.size(); ++i) {
      const char32_t c = pairs[i];
      if (c != kNone && c < 0x10000 && reverse[c] == 0) {
        reverse[c] = static_cast<uint16_t>(((i / 256 + 0x81) << 8) | (i % 256));
      }
    }
    for (int b = 0; b < 256; ++b) {
      if (b >= 0x81 && b <= 0xFE) continue;
      reverse[single[b]] = static_cast<uint16_t>(b);
    }
  }
};

const Tables& GbkTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

std::wstring GbkToWide(std::string_view gbk) {
  // wchar_t is 32-bit here; the logic only needs code points.
  const Tables& t = GbkTables();
  std::wstring out;
  out.reserve(gbk.size());
  for (size_t i = 0; i < gbk.size(); ++i) {
    const auto b = static_cast<uint8_t>(gbk[i]);
    if (b < 0x81 || b == 0xFF) {
      out.push_back(static_cast<wchar_t>(t.single[b]));
      continue;
    }
    if (i + 1 == gbk.size()) {
      out.push_back(kQuestion);
      continue;
    }
    const auto trail = static_cast<uint8_t>(gbk[i + 1]);
    if (trail == 0) {
      out.push_back(kQuestion);  // the zero byte is a character of its own
      continue;
    }
    const char32_t c = t.pairs[(b - 0x81) * 256 + trail];
    out.push_back(static_cast<wchar_t>(c == kNone ? kQuestion : c));
    ++i;
  }
  return out;
}

std::string WideToGbk(std::wstring_view wide) {
  const Tables& t = GbkTables();
  std::string out;
  out.reserve(wide.size() * 2);
  for (wchar_t w : wide) {
    const auto c = static_cast<char32_t>(w);
    const uint16_t g = c < 0x10000 ? t.reverse[c] : 0;
    if (c == 0) {
      out.push_back('\0');
    } else if (g == 0) {
      out.push_back('?');
    } else if (g < 0x100) {
      out.push_back(static_cast<char>(g));
    } else {
      out.push_back(static_cast<char>(g >> 8));
      out.push_back(static_cast<char>(g & 0xFF));
    }
  }
  return out;
}

// No int sizes here: one piece whatever `most` is.
std::wstring GbkToWide(std::string_view gbk, size_t) { return GbkToWide(gbk); }
std::string WideToGbk(std::wstring_view wide, size_t) { return WideToGbk(wide); }
