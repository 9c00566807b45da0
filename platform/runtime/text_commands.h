// Two of the run time's text commands that scripts lean on: cutting a text
// at a separator, and reading a number from a text. Both make no system call.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The text cut at every `separator`: every piece in front of a separator is
// one (an empty one too), the piece after the last separator only when it is
// not empty, and the empty text gives no pieces. The search steps over a
// byte 0x80-0xFF together with the byte after it, so a separator is found
// only where a character begins. An empty separator is never found.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator);

// The number a text stands for: the full-width forms of the ASCII characters
// (GBK A3 A1 to A3 FE) and the full-width blank (A1 A1) count as their ASCII
// counterparts; then, as the C library's atof reads a text, leading white
// space is skipped and the longest prefix that forms a decimal
// floating-point number is taken (sign, digits with one optional ".", an
// optional exponent), 0 when there is none. Hexadecimal, "inf" and "nan" are
// not decimal numbers and give 0. Too large an exponent gives an infinity.
double TextToNumber(std::string_view text);

}  // namespace rt
