#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/command_interpreter.h"
#include "platform/gbk_literal.h"

// Narrow literals are compiled to GBK bytes; the conversions must agree with
// code page 936 both ways.
TEST(Gbk, LiteralsAreGbkBytes) {
  EXPECT_EQ(std::string("启动热键(空格键)"_gbk),
            std::string("\xC6\xF4\xB6\xAF\xC8\xC8\xBC\xFC\x28\xBF\xD5\xB8\xF1\xBC\xFC\x29"));
}

TEST(Gbk, RoundTrip) {
  const std::string texts[] = {"", "Keldra", "替换成功！"_gbk, "按键(Q)\r\n延时(100)"_gbk, "　（全角）"_gbk};
  for (const auto& t : texts) {
    std::wstring w = GbkToWide(t);
    EXPECT_EQ(WideToGbk(w), t);
  }
  std::wstring w = GbkToWide("替换"_gbk);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(static_cast<unsigned>(w[0]), 0x66FFu);
  EXPECT_EQ(static_cast<unsigned>(w[1]), 0x6362u);
}

// Bytes that are no GBK text decode as code page 936 decodes them on
// Windows, in the native build too; this test runs in both. The expected
// characters are what the system's own conversion gives.
TEST(Gbk, BytesThatAreNoGbkDecodeAsTheSystemDoes) {
  struct Case {
    std::string bytes;
    std::vector<unsigned> characters;
    std::string back;  // the way back to bytes
  };
  const Case cases[] = {
      {"\x80", {0x20AC}, "\x80"},                    // a single byte: the euro sign
      {"\xFF", {0xF8F5}, "\xFF"},                    // a single byte in the private use area
      {"\xFF" "b", {0xF8F5, 'b'}, "\xFF" "b"},
      {"\x81", {'?'}, "?"},                          // a lead byte at the end
      {"\x81 A", {'?', 'A'}, "?A"},                  // a bad trail goes with its lead
      {"\x81\x7F", {'?'}, "?"},
      {"\xB0" "0x", {'?', 'x'}, "?x"},
      {std::string("\x81\0A", 3), {'?', 0, 'A'}, std::string("?\0A", 3)},  // but a zero byte stays
      {"\xA1\x40", {0xE4C6}, "\xA1\x40"},            // user-defined areas
      {"\xAA\xA1", {0xE000}, "\xAA\xA1"},
      {"\xA2\xE3", {0xE76C}, "\xA2\xE3"},
      {"\xFE\x50", {0xE815}, "\xFE\x50"},
  };
  for (const Case& c : cases) {
    const std::wstring wide = GbkToWide(c.bytes);
    std::vector<unsigned> got(wide.begin(), wide.end());
    EXPECT_EQ(got, c.characters) << testing::PrintToString(c.bytes);
    EXPECT_EQ(WideToGbk(wide), c.back) << testing::PrintToString(c.bytes);
  }
}

namespace {
std::vector<std::string> keyArguments;
void KeyRoutine(const char* text) { keyArguments.emplace_back(text); }
}  // namespace

// A script with a byte that is no GBK hands its command the same bytes on
// Windows and in the native build.
TEST(Gbk, ScriptWithAByteThatIsNoGbk) {
  keyArguments.clear();
  CommandInterpreter interpreter;
  interpreter.AddCommand("按键"_gbk, KeyRoutine, 1);
  interpreter.RunScriptText("\xB0\xB4\xBC\xFC\x28\xFF\x62\x29");
  ASSERT_EQ(keyArguments.size(), 1u);
  EXPECT_EQ(keyArguments[0], "\xFF" "b");
}

// Texts too long for the system's int sizes are converted in pieces; a
// piece never ends inside a character, so any piece size gives what one
// piece gives. Runs of double-byte characters with no byte below 0x40
// (where the cut cannot lean on a single-byte character), "\" as a second
// byte, bytes that are no GBK and a pair of UTF-16 halves at every cut.
TEST(Gbk, ConvertingInPiecesCutsNoCharacter) {
  const std::string gbk = std::string("替换成功！誠運誠運"_gbk) + "\\A\x81\x40Keldra\r\n\xFF\x80\xA1" +
                          std::string("中文名字"_gbk) + "\x81";
  const std::wstring whole = GbkToWide(gbk);
  std::wstring wide = whole + L"\U0001F600x\U0001F600";  // astral: two halves each
  const std::string back = WideToGbk(wide);
  for (size_t most = 2; most <= gbk.size() + 1; ++most) {
    SCOPED_TRACE(most);
    EXPECT_EQ(GbkToWide(gbk, most), whole);
    EXPECT_EQ(WideToGbk(wide, most), back);
  }
}
