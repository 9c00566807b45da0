#include "shell/registry_path.h"

#include <array>

#include "platform/runtime/gbk_scan.h"
#include "platform/gbk_literal.h"

namespace registry {
namespace {

struct RootEntry {
  std::string_view name;
  RootName root;
};
constexpr std::array<RootEntry, 4> kRootNames = {{
    {"HKEY_CLASSES_ROOT", RootName::kClassesRoot},
    {"HKEY_CURRENT_USER", RootName::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", RootName::kLocalMachine},
    {"HKEY_USERS", RootName::kUsers},
}};

struct TypeEntry {
  int type;
  std::string_view description;
};
// Stored exactly so, the doubled "REG_" of the expandable string included.
constexpr std::array<TypeEntry, 6> kTypeDescriptions = {{
    {kRegNone, "REG_NONE - 字节集，值为："_gbk},
    {kRegSz, "REG_SZ - 字符串值，值为："_gbk},
    {kRegExpandSz, "REG_REG_EXPAND_SZ - 可扩充字符串值，值为："_gbk},
    {kRegBinary, "REG_BINARY - 二进制，值为："_gbk},
    {kRegDword, "REG_DWORD - DWORD，值为："_gbk},
    {kRegMultiSz, "REG_MULTI_SZ - 多字符串值，值为："_gbk},
}};

}  // namespace

std::optional<KeyPath> ParseKeyPath(std::string_view path) {
  size_t separator = rt::FindGbkChar(path, '\\');
  std::string_view rootName = separator == std::string_view::npos ? std::string_view() : path.substr(0, separator);
  for (const RootEntry& entry : kRootNames) {
    if (entry.name == rootName) return KeyPath{entry.root, path.substr(separator + 1)};
  }
  return std::nullopt;
}

std::optional<ParentAndName> SplitLastKey(std::string_view path) {
  size_t last = rt::FindLastGbkChar(path, '\\');
  if (last == std::string_view::npos) return ParentAndName{{}, path};
  if (last + 1 == path.size()) return std::nullopt;
  return ParentAndName{path.substr(0, last + 1), path.substr(last + 1)};
}

std::string_view TypeDescription(int type) {
  for (const TypeEntry& entry : kTypeDescriptions) {
    if (entry.type == type) return entry.description;
  }
  return {};
}

std::vector<uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string TextFromBytes(std::span<const uint8_t> data) {
  std::string text(data.begin(), data.end());
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::vector<uint8_t> DwordBytes(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

int32_t NumberFromBytes(std::span<const uint8_t> data) {
  if (data.size() < 4) return 0;
  uint32_t v = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
  return static_cast<int32_t>(v);
}

std::vector<uint8_t> MultiTextBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      bytes.push_back(0);
      ++i;
    } else {
      bytes.push_back(static_cast<uint8_t>(text[i]));
    }
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::string MultiTextFromBytes(std::span<const uint8_t> data) {
  std::string text;
  text.reserve(data.size() + 8);
  for (uint8_t b : data) {
    if (b == 0) {
      text += "\r\n";
    } else {
      text.push_back(static_cast<char>(b));
    }
  }
  return text;
}

}  // namespace registry
