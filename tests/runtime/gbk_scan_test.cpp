#include "platform/runtime/gbk_scan.h"

#include <gtest/gtest.h>
#include "platform/gbk_literal.h"

namespace {

constexpr auto npos = std::string_view::npos;

// "誠" is D5 5C and "運" is DF 5C in GBK: their second byte is "\".
TEST(GbkScan, BackslashInsideADoubleByteCharacterIsNoSeparator) {
  ASSERT_EQ(std::string_view("誠"_gbk), std::string_view("\xD5\x5C"));
  struct Case {
    std::string_view text;
    size_t first, last;
  };
  const Case cases[] = {
      {"", npos, npos},
      {"abc", npos, npos},
      {"\\", 0, 0},
      {"a\\b\\c", 1, 3},
      {"誠"_gbk, npos, npos},
      {"誠運"_gbk, npos, npos},
      {"誠\\運"_gbk, 2, 2},
      {"A\\誠"_gbk, 1, 1},
      {"A\\誠\\"_gbk, 1, 4},
      {"中文\\名字\\"_gbk, 4, 9},
      // A lead byte at the very end stands alone; a "\" after a lone
      // high byte in the middle is that byte's second half.
      {"a\\\xD5", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::FindGbkChar(c.text, '\\'), c.first) << c.text;
    EXPECT_EQ(rt::FindLastGbkChar(c.text, '\\'), c.last) << c.text;
  }
}

}  // namespace
