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
