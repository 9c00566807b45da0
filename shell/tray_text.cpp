#include "shell/tray_text.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/gbk_scan.h"

std::size_t CopyTextCut(std::span<char> field, std::string_view gbk) {
  if (field.empty()) return 0;
  gbk = gbk.substr(0, gbk.find('\0'));
  const std::size_t room = field.size() - 1;
  std::size_t length = gbk.size();
  if (length > room) {
    // Walk the characters up to the cut; a double-byte character that
    // straddles it is left out whole.
    length = 0;
    while (length < room) {
      const bool doubleByte = rt::IsGbkLeadByte(static_cast<unsigned char>(gbk[length]));
      const std::size_t next = length + (doubleByte ? 2 : 1);
      if (next > room) break;
      length = next;
    }
  }
  std::memcpy(field.data(), gbk.data(), length);
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), '\0');
  return length;
}
