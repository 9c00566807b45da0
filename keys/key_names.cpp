#include "keys/key_names.h"

#include <array>
#include "platform/gbk_literal.h"

namespace {

// Ranges of keys whose name is one character: the character code is the key.
struct CharacterKeys {
  int first, last;
};
constexpr std::array<CharacterKeys, 2> kCharacterKeys{{{48, 57}, {65, 90}}};  // 0-9, A-Z

// Function keys F1-F12 are 112-123 (Fn is 111 + n).
constexpr int kFirstFunctionKey = 112;
constexpr int kFunctionKeyCount = 12;

// Keys with a name of their own, and how a name is compared when read back.
enum class NameCase { Exact, Lower };
struct NamedKey {
  int virtualKey;
  const char* name;      // as shown
  const char* readName;  // as compared after the case rule
  NameCase rule;
};
constexpr std::array<NamedKey, 3> kNamedKeys{{
    {32, "空格键"_gbk, "空格键"_gbk, NameCase::Exact},
    {36, "Home", "home", NameCase::Lower},
    {35, "End", "end", NameCase::Lower},
}};

// ASCII letters only. A double-byte GBK character whose second byte happens
// to be a letter would be changed, but a text holding a double-byte character
// can never equal a letter, function-key, "home" or "end" name anyway, so the
// result is the same as leaving such characters alone.
std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string FunctionKeyName(int n) { return "F" + std::to_string(n); }

}  // namespace

std::string KeyName(int virtualKey) {
  for (const CharacterKeys& r : kCharacterKeys)
    if (virtualKey >= r.first && virtualKey <= r.last) return std::string(1, static_cast<char>(virtualKey));
  if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + kFunctionKeyCount)
    return FunctionKeyName(virtualKey - kFirstFunctionKey + 1);
  for (const NamedKey& k : kNamedKeys)
    if (k.virtualKey == virtualKey) return k.name;
  return {};
}

int KeyNameToVirtualKey(std::string_view name) {
  // Digits exactly as written.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
  // Letters and function keys in either case.
  const std::string upper = AsciiUpper(name);
  if (upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z') return upper[0];
  for (int n = 1; n <= kFunctionKeyCount; ++n)
    if (upper == FunctionKeyName(n)) return kFirstFunctionKey + n - 1;
  // The space bar exactly, Home and End in any case.
  const std::string lower = AsciiLower(name);
  for (const NamedKey& k : kNamedKeys) {
    const bool match = k.rule == NameCase::Exact ? name == k.readName : lower == k.readName;
    if (match) return k.virtualKey;
  }
  return 0;
}
