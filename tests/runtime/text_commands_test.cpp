#include "platform/runtime/text_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include "platform/gbk_literal.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(RuntimeSplit, PiecesBeforeEverySeparatorAndANonEmptyRest) {
  struct Case {
    std::string_view text, separator;
    Pieces pieces;
  } cases[] = {
      {"", ",", {}},
      {"A", ",", {"A"}},
      {"A,B", ",", {"A", "B"}},
      {",", ",", {""}},
      {"A,", ",", {"A"}},
      {",A", ",", {"", "A"}},
      {"A,,B", ",", {"A", "", "B"}},
      {"A\r\nB\r\n", "\r\n", {"A", "B"}},
      {"A\r\n\r\nB", "\r\n", {"A", "", "B"}},
      {"\r\n", "\r\n", {""}},
      {"A", "", {"A"}},  // an empty separator is never found
      // A byte from 0x80 up takes the byte after it: "\xB0," is one
      // character, and so is "\x80,"; a lead byte at the end stands alone.
      {"\xB0,A", ",", {"\xB0,A"}},
      {"\x80,A", ",", {"\x80,A"}},
      {"按,键"_gbk, ",", {"按"_gbk, "键"_gbk}},
      {"\xB0\r\nA\r\n", "\r\n", {"\xB0\r\nA"}},
      {"A,\xB0", ",", {"A", "\xB0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::SplitAt(c.text, c.separator), c.pieces) << c.text;
}

TEST(RuntimeNumber, AtofsPrefixAfterFullWidthFolding) {
  struct Case {
    std::string_view text;
    double value;
  } cases[] = {
      {"100", 100},       {"1.9", 1.9},         {"-5", -5},          {"abc", 0},
      {"100ms", 100},     {"", 0},              {"  \t42", 42},      {"\r\n7", 7},
      {"+7", 7},          {".5", 0.5},          {"5.", 5},           {".", 0},
      {"-", 0},           {"1e3", 1000},        {"1E+2x", 100},      {"1e", 1},
      {"1e+", 1},         {"2.5e-1", 0.25},     {"0x10", 0},         {"inf", 0},
      {"nan", 0},         {"1,5", 1},           {"- 5", 0},          {"007", 7},
      // Full-width digits, signs, point and blank (GBK A3 xx, A1 A1).
      {"１００"_gbk, 100},    {"－５"_gbk, -5},         {"１．５"_gbk, 1.5},     {"　１２"_gbk, 12},
      {"１e２"_gbk, 100},     {"１００毫秒"_gbk, 100},  {"按１"_gbk, 0},         {"\xA3", 0},
      // Other double-byte characters are no digits, whatever their bytes.
      {"\xA2\xB1", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(rt::TextToNumber(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(rt::TextToNumber("1e999")));
  EXPECT_EQ(rt::TextToNumber("1e-999"), 0.0);
}

}  // namespace
