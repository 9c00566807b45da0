#include "platform/zip/zip_names.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/gbk.h"
#include "platform/runtime/gbk_scan.h"

namespace zip {
namespace {

bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The longest name of one file or folder, in characters (UTF-16 units; every
// GBK character is one).
constexpr size_t kLongestPart = 255;

// Windows opens these as devices in any folder, whatever follows the first
// dot and whatever dots and spaces end the base name.
bool IsDeviceName(std::string_view part) {
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

bool OnlyDotsAndSpaces(std::string_view part) {
  return part.find_first_not_of(". ") == std::string_view::npos;
}

bool CannotHold(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

// What is wrong with one part (never "." here), as far as the part alone
// tells.
NameFault PartFault(std::string_view part, size_t characters) {
  if (part.empty() || OnlyDotsAndSpaces(part) || IsDeviceName(part)) return NameFault::kLeaves;
  if (part.back() == '.' || part.back() == ' ' || characters > kLongestPart) return NameFault::kCannotHold;
  return NameFault::kNone;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t c = 0, least = 0;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3, c = b & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i <= static_cast<size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out.push_back(c);
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

}  // namespace

std::optional<EntryPath> SafeEntryPath(std::string_view name, NameFault* fault) {
  NameFault found = NameFault::kNone;
  auto note = [&found](NameFault f) {
    if (f == NameFault::kLeaves || found == NameFault::kNone) found = f;
  };
  EntryPath path;
  if (name.empty() || IsSeparator(name.front())) note(NameFault::kLeaves);
  std::string part;
  size_t characters = 0;
  // A part ends at a separator or at the end of the name.
  auto endPart = [&](bool last) {
    if (part == "." && !(last && !path.folder)) {
      // The folder it is in; only a file cannot be named so.
    } else if (NameFault f = PartFault(part, characters); f != NameFault::kNone) {
      note(f);
    } else {
      path.parts.push_back(part);
    }
    part.clear();
    characters = 0;
  };
  for (size_t i = 0; i < name.size() && found != NameFault::kLeaves; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (rt::IsGbkLeadByte(c)) {
      if (i + 1 >= name.size() || !IsTrail(static_cast<unsigned char>(name[i + 1]))) {
        note(NameFault::kLeaves);
        break;
      }
      part += name.substr(i, 2);
      ++characters;
      ++i;
      continue;
    }
    if (c == ':') {
      note(NameFault::kLeaves);
    } else if (IsSeparator(name[i])) {
      endPart(false);
    } else {
      if (CannotHold(c)) note(NameFault::kCannotHold);
      part += name[i];
      ++characters;
    }
  }
  if (found != NameFault::kLeaves && !name.empty()) {
    if (part.empty() && IsSeparator(name.back())) {
      path.folder = true;  // the name ended in a separator
    } else {
      endPart(true);
    }
  }
  if (fault) *fault = found;
  if (found != NameFault::kNone) return std::nullopt;
  return path;
}

std::optional<std::string> Utf8NameToGbk(std::string_view utf8) {
  std::u32string characters;
  if (!DecodeUtf8(utf8, characters)) return std::nullopt;
  // GBK has nothing beyond the first plane, so each character is one wide
  // character on Windows and here alike.
  std::wstring wide;
  for (char32_t c : characters) {
    if (c > 0xFFFF) return std::nullopt;
    wide.push_back(static_cast<wchar_t>(c));
  }
  std::string gbk = WideToGbk(wide);
  // A character GBK lacks comes out as "?" or a look-alike: either way it
  // does not come back.
  if (GbkToWide(gbk) != wide) return std::nullopt;
  return gbk;
}

std::string FoldCase(std::string_view gbk) {
  std::string folded(gbk);
  for (size_t i = 0; i < folded.size(); ++i) {
    auto& c = reinterpret_cast<unsigned char&>(folded[i]);
    if (!rt::IsGbkLeadByte(c) || i + 1 == folded.size()) {
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
      continue;
    }
    auto& t = reinterpret_cast<unsigned char&>(folded[++i]);
    // Small and capital letters of one alphabet are a fixed distance apart
    // in their row.
    if (c == 0xA3 && t >= 0xE1 && t <= 0xFA) t = static_cast<unsigned char>(t - 0x20);       // ａ-ｚ
    else if (c == 0xA6 && t >= 0xC1 && t <= 0xD8) t = static_cast<unsigned char>(t - 0x20);  // α-ω
    else if (c == 0xA7 && t >= 0xD1 && t <= 0xF1) t = static_cast<unsigned char>(t - 0x30);  // а-я
    else if (c == 0xA2 && t >= 0xA1 && t <= 0xAA) t = static_cast<unsigned char>(t + 0x50);  // ⅰ-ⅹ
  }
  return folded;
}

}  // namespace zip
