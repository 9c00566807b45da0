#include "platform/gbk.h"

#include <gtest/gtest.h>

// Narrow literals are compiled to GBK bytes; the conversions must agree with
// code page 936 both ways.
TEST(Gbk, LiteralsAreGbkBytes) {
  EXPECT_EQ(std::string("启动热键(空格键)"),
            std::string("\xC6\xF4\xB6\xAF\xC8\xC8\xBC\xFC\x28\xBF\xD5\xB8\xF1\xBC\xFC\x29"));
}

TEST(Gbk, RoundTrip) {
  const std::string texts[] = {"", "Keldra", "替换成功！", "按键(Q)\r\n延时(100)", "　（全角）"};
  for (const auto& t : texts) {
    std::wstring w = GbkToWide(t);
    EXPECT_EQ(WideToGbk(w), t);
  }
  std::wstring w = GbkToWide("替换");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(static_cast<unsigned>(w[0]), 0x66FFu);
  EXPECT_EQ(static_cast<unsigned>(w[1]), 0x6362u);
}
