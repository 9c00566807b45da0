#include "platform/runtime/text_commands.h"

#include <cstdlib>

namespace rt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// C's white space, as atof skips it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text with full-width ASCII forms and the full-width blank made ASCII;
// every other character as it is.
std::string FoldFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0x81 && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        out += static_cast<char>(trail - 0x80);
      } else if (lead == 0xA1 && trail == 0xA1) {
        out += ' ';
      } else {
        out.append(text.substr(i, 2));
      }
      i += 2;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

// Length of the decimal number at the start of `s`, 0 when there is none.
std::size_t DecimalPrefix(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only with at least one digit: "1e" and "1e+" are 1.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  std::size_t p = 0;
  while (p < text.size()) {
    if (!separator.empty() && text.substr(p).starts_with(separator)) {
      pieces.emplace_back(text.substr(from, p - from));
      p += separator.size();
      from = p;
    } else {
      p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1;
    }
  }
  if (from < text.size()) pieces.emplace_back(text.substr(from));
  return pieces;
}

double TextToNumber(std::string_view text) {
  const std::string folded = FoldFullWidth(text);
  std::string_view s = folded;
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  const std::size_t length = DecimalPrefix(s);
  if (length == 0) return 0.0;
  // strtod reads exactly the prefix checked above: nothing it would take
  // beyond a decimal number (hexadecimal, "inf") can be in it.
  const std::string number(s.substr(0, length));
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace rt
