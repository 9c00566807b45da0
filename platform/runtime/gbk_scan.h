// Finding an ASCII character in a GBK text character by character. The second
// byte of a double-byte character can be any byte from 0x40 up, "\" (0x5C)
// included ("誠" is D5 5C), so a plain byte search would cut such a character
// in two and take its second half for a separator.
#pragma once
#include <cstddef>
#include <string_view>

namespace rt {

constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Position of the first character `ch` (an ASCII byte), or npos. A lead byte
// at the very end of the text counts as a character of its own.
constexpr std::size_t FindGbkChar(std::string_view text, char ch) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ch) return i;
    i += (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
  return std::string_view::npos;
}

// Position of the last character `ch` (an ASCII byte), or npos.
constexpr std::size_t FindLastGbkChar(std::string_view text, char ch) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ch) found = i;
    i += (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
  return found;
}

}  // namespace rt
