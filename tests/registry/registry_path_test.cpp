#include "shell/registry_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/gbk_literal.h"

namespace {

using registry::RootName;

TEST(RegistryPath, RootNameBeforeTheFirstBackslash) {
  struct Case {
    std::string_view path;
    std::optional<RootName> root;
    std::string_view subKey;
  };
  const Case cases[] = {
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", RootName::kLocalMachine, "SOFTWARE\\Tencent\\LOL\\"},
      {"HKEY_CURRENT_USER\\", RootName::kCurrentUser, ""},
      {"HKEY_CLASSES_ROOT\\.txt", RootName::kClassesRoot, ".txt"},
      {"HKEY_USERS\\.DEFAULT", RootName::kUsers, ".DEFAULT"},
      {"HKEY_CURRENT_USER\\Software\\誠\\運"_gbk, RootName::kCurrentUser, "Software\\誠\\運"_gbk},
      {"HKEY_CURRENT_USER\\\\x", RootName::kCurrentUser, "\\x"},  // handed over as it is
      {"hkey_current_user\\Software", std::nullopt, ""},
      {"HKEY_CURRENT_CONFIG\\System", std::nullopt, ""},
      {"HKEY_CURRENT_USER", std::nullopt, ""},  // no "\": the root name is empty
      {"", std::nullopt, ""},
      {"\\Software", std::nullopt, ""},
      {" HKEY_CURRENT_USER\\Software", std::nullopt, ""},
      {"HKCU\\Software", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::optional<registry::KeyPath> parsed = registry::ParseKeyPath(c.path);
    ASSERT_EQ(parsed.has_value(), c.root.has_value()) << c.path;
    if (!parsed) continue;
    EXPECT_EQ(parsed->root, *c.root) << c.path;
    EXPECT_EQ(parsed->subKey, c.subKey) << c.path;
  }
}

TEST(RegistryPath, SplitLastKeyForDeletion) {
  struct Case {
    std::string_view path;
    bool refused;
    std::string_view parent, name;
  };
  const Case cases[] = {
      {"HKEY_CURRENT_USER\\A", false, "HKEY_CURRENT_USER\\", "A"},
      {"HKEY_CURRENT_USER\\A\\B", false, "HKEY_CURRENT_USER\\A\\", "B"},
      {"HKEY_CURRENT_USER\\A\\", true, "", ""},
      {"HKEY_CURRENT_USER\\", true, "", ""},
      // Ends in "誠" (D5 5C), not in a backslash; the last "\" is the one
      // before it.
      {"HKEY_CURRENT_USER\\A\\誠"_gbk, false, "HKEY_CURRENT_USER\\A\\", "誠"_gbk},
      {"HKEY_CURRENT_USER\\運\\誠運"_gbk, false, "HKEY_CURRENT_USER\\運\\"_gbk, "誠運"_gbk},
      {"A", false, "", "A"},
  };
  for (const Case& c : cases) {
    std::optional<registry::ParentAndName> split = registry::SplitLastKey(c.path);
    ASSERT_EQ(!split.has_value(), c.refused) << c.path;
    if (!split) continue;
    EXPECT_EQ(split->parentPath, c.parent) << c.path;
    EXPECT_EQ(split->name, c.name) << c.path;
  }
}

TEST(RegistryPath, TypeDescriptionsAsStored) {
  EXPECT_EQ(registry::TypeDescription(0), "REG_NONE - 字节集，值为："_gbk);
  EXPECT_EQ(registry::TypeDescription(1), "REG_SZ - 字符串值，值为："_gbk);
  EXPECT_EQ(registry::TypeDescription(2), "REG_REG_EXPAND_SZ - 可扩充字符串值，值为："_gbk);
  EXPECT_EQ(registry::TypeDescription(3), "REG_BINARY - 二进制，值为："_gbk);
  EXPECT_EQ(registry::TypeDescription(4), "REG_DWORD - DWORD，值为："_gbk);
  EXPECT_EQ(registry::TypeDescription(7), "REG_MULTI_SZ - 多字符串值，值为："_gbk);
  for (int other : {-1, 5, 6, 8, 11}) EXPECT_EQ(registry::TypeDescription(other), "") << other;
}

using Bytes = std::vector<uint8_t>;

TEST(RegistryValueData, MultiText) {
  EXPECT_EQ(registry::MultiTextBytes("a\r\nb"), (Bytes{0x61, 0, 0x62, 0, 0}));
  EXPECT_EQ(registry::MultiTextBytes(""), (Bytes{0, 0}));
  // A lone CR or LF is kept.
  EXPECT_EQ(registry::MultiTextBytes("a\nb\r"), (Bytes{0x61, 0x0A, 0x62, 0x0D, 0, 0}));
  EXPECT_EQ(registry::MultiTextFromBytes(Bytes{0x61, 0, 0x62, 0, 0}), "a\r\nb\r\n\r\n");
  EXPECT_EQ(registry::MultiTextFromBytes(Bytes{}), "");
}

TEST(RegistryValueData, NumbersAndTexts) {
  EXPECT_EQ(registry::DwordBytes(0x12345678), (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(registry::DwordBytes(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(registry::NumberFromBytes(Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x01}), -2);
  EXPECT_EQ(registry::NumberFromBytes(Bytes{0x01, 0x02}), 0);
  EXPECT_EQ(registry::NumberFromBytes(Bytes{'1', '2', '3', '4', 0}), 0x34333231);
  EXPECT_EQ(registry::TextBytes("ab"), (Bytes{'a', 'b'}));
  EXPECT_EQ(registry::TextFromBytes(Bytes{'a', 'b', 0, 'c'}), "ab");
  EXPECT_EQ(registry::TextFromBytes(Bytes{'a', 'b'}), "ab");
  const std::string gbk = "英雄联盟"_gbk;
  EXPECT_EQ(registry::TextFromBytes(registry::TextBytes(gbk)), gbk);
}

}  // namespace
