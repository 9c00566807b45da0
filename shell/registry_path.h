// The registry class's parts that need no Windows: reading a key path into
// its root and sub key, and the conversions of the typed value wrappers.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

// The four roots a key path may name, exactly so (case-sensitive;
// "HKEY_CURRENT_CONFIG" is not one of them).
enum class RootName { kClassesRoot, kCurrentUser, kLocalMachine, kUsers };

struct KeyPath {
  RootName root;
  // Everything after the first "\", unchanged (a final "\" included); empty
  // means the root key itself.
  std::string_view subKey;
};

// "ROOT\sub key": the root name is the text before the first "\" (found
// character by character over GBK), or the empty text when there is none.
// Nothing when the root name is not one of the four.
std::optional<KeyPath> ParseKeyPath(std::string_view path);

// How DeleteKeyTree splits a path at its last "\": the parent's path (up to
// and including that "\") and the key's own name after it. Nothing when the
// path ends with "\". A path without "\" has an empty parent, which opens
// nothing.
struct ParentAndName {
  std::string_view parentPath;
  std::string_view name;
};
std::optional<ParentAndName> SplitLastKey(std::string_view path);

// --- value data -----------------------------------------------------------
// Value types the registry class writes and describes.
inline constexpr int kRegNone = 0, kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegDword = 4,
                     kRegMultiSz = 7;

// "REG_DWORD - DWORD，值为：" for 4, and so on for 0, 1, 2, 3, 4 and 7; the
// empty text for any other type.
std::string_view TypeDescription(int type);

std::vector<uint8_t> TextBytes(std::string_view text);   // without a terminating zero
std::string TextFromBytes(std::span<const uint8_t> data);  // ends at the first zero byte
std::vector<uint8_t> DwordBytes(int32_t value);            // 4 bytes, little-endian
int32_t NumberFromBytes(std::span<const uint8_t> data);    // first 4 bytes; 0 when fewer
// Every CR LF becomes one zero byte, then two zero bytes are appended.
std::vector<uint8_t> MultiTextBytes(std::string_view text);
// Every zero byte becomes CR LF.
std::string MultiTextFromBytes(std::span<const uint8_t> data);

}  // namespace registry
