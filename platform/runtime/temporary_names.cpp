#include "platform/runtime/temporary_names.h"

namespace rt {
namespace {

constexpr std::string_view kPrefix = "~kd";
constexpr std::string_view kSuffix = ".tmp";

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string TemporaryFileName(unsigned serial) {
  return std::string(kPrefix) + std::to_string(serial) + std::string(kSuffix);
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() <= kPrefix.size() + kSuffix.size()) return false;
  if (!SameLetters(name.substr(0, kPrefix.size()), kPrefix)) return false;
  if (!SameLetters(name.substr(name.size() - kSuffix.size()), kSuffix)) return false;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace rt
