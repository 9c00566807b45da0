// Texts of the program are GBK (code page 936) byte strings. Windows shows and
// opens things through its wide functions, so texts cross this boundary here.
#pragma once
#include <string>
#include <string_view>

// GBK bytes to UTF-16. Invalid sequences become U+FFFD-like replacements as
// the converter decides; never throws.
std::wstring GbkToWide(std::string_view gbk);
// UTF-16 to GBK bytes; characters GBK lacks become "?".
std::string WideToGbk(std::wstring_view wide);
// The same conversions, done in pieces of at most `most` bytes (or UTF-16
// units), each ending on a character: the system's converters take int
// sizes, so the two above go in pieces of 1 GiB. A smaller `most` is for
// tests of the cutting; the result is the same for any `most` from 2 up.
std::wstring GbkToWide(std::string_view gbk, size_t most);
std::string WideToGbk(std::wstring_view wide, size_t most);
