#include "platform/zip/zip_names.h"

#include <array>
#include <cctype>

namespace zip {
namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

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

}  // namespace

std::optional<EntryPath> SafeEntryPath(std::string_view name) {
  if (name.empty() || IsSeparator(name.front())) return std::nullopt;
  EntryPath path;
  std::string part;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsLead(c)) {
      if (i + 1 >= name.size() || !IsTrail(static_cast<unsigned char>(name[i + 1]))) return std::nullopt;
      part += name.substr(i, 2);
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == ':') return std::nullopt;
    if (IsSeparator(name[i])) {
      if (part.empty() || OnlyDotsAndSpaces(part) || IsDeviceName(part)) return std::nullopt;
      path.parts.push_back(std::move(part));
      part.clear();
      continue;
    }
    part += name[i];
  }
  if (part.empty()) {
    path.folder = true;  // the name ended in a separator
  } else {
    if (OnlyDotsAndSpaces(part) || IsDeviceName(part)) return std::nullopt;
    path.parts.push_back(std::move(part));
  }
  return path;
}

}  // namespace zip
