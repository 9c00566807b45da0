#include "keys/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include "platform/gbk_literal.h"

TEST(KeyNames, EveryNamedKeyRoundTrips) {
  int named = 0;
  for (int vk = -1; vk <= 300; ++vk) {
    const std::string name = KeyName(vk);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(KeyNameToVirtualKey(name), vk) << name;
  }
  EXPECT_EQ(named, 51);
}

TEST(KeyNames, NamesOfKeys) {
  const std::pair<int, const char*> cases[] = {
      {81, "Q"},  {65, "A"},    {90, "Z"},          {48, "0"},   {55, "7"},   {57, "9"},
      {112, "F1"}, {113, "F2"}, {121, "F10"},       {123, "F12"}, {32, "空格键"_gbk}, {36, "Home"},
      {35, "End"}, {16, ""},    {37, ""},           {97, ""},    {124, ""},   {0, ""},
      {91, ""},    {47, ""},    {58, ""},           {64, ""},    {111, ""},   {-81, ""},
      {81 + 256, ""},
  };
  for (auto [vk, name] : cases) EXPECT_EQ(KeyName(vk), name) << vk;
  EXPECT_EQ(KeyName(32).size(), 6u);  // GBK: three double-byte characters
}

TEST(KeyNames, NamesReadBack) {
  const std::pair<const char*, int> cases[] = {
      {"q", 81},       {"Q", 81},     {"f10", 121},   {"F10", 121}, {"f1", 112},  {"F12", 123},
      {"HOME", 36},    {"home", 36},  {"hOmE", 36},   {"End", 35},  {"END", 35},  {"空格键"_gbk, 32},
      {"0", 48},       {"9", 57},     {"", 0},        {" Q", 0},    {"Q ", 0},    {"Q1", 0},
      {"10", 0},       {"F13", 0},    {"F0", 0},      {"F01", 0},   {"Space", 0}, {"空格"_gbk, 0},
      {"空格键 "_gbk, 0},  {"Ｑ"_gbk, 0},
  };
  for (auto [name, vk] : cases) EXPECT_EQ(KeyNameToVirtualKey(name), vk) << name;
  EXPECT_EQ(KeyNameToVirtualKey(std::string("Q\0", 2)), 0);  // no trimming of any kind
}
