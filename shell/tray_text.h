// Texts copied into the fixed-width text members of the tray record.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

// Copies `gbk` into `field` cut to the field's width less one byte, then a
// zero byte; the rest of the field is zeroed, so no byte of an earlier,
// longer text stays behind it. The text ends at its first zero byte, as a C
// text would. A cut never leaves the first byte of a double-byte character
// alone at the end: the shell would show it as a broken character, so that
// byte goes too. Gives the number of text bytes copied.
std::size_t CopyTextCut(std::span<char> field, std::string_view gbk);
