// Where an entry's name may put a file: every way a name can climb out of the
// target folder or reach a device is refused, and so is every name Windows
// cannot hold; ordinary names, Chinese ones included, keep their parts. Names
// stored as UTF-8 come into GBK only when GBK has every character.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/zip/zip_names.h"
#include "platform/gbk_literal.h"

namespace {

using Parts = std::vector<std::string>;
using zip::NameFault;

// The bytes of a UTF-8 text, as an archive stores a flagged name.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

TEST(ZipEntryNames, RefusedNamesWithTheirReason) {
  // The limit counts characters: 256 of them, of one byte or two.
  const std::string longPart(256, 'x');
  std::string longChinese;
  for (int i = 0; i < 256; ++i) longChinese += "文"_gbk;
  const struct {
    std::string name;
    NameFault fault;
  } refused[] = {
      {"", NameFault::kLeaves},
      {"../evil.dds", NameFault::kLeaves},
      {"..\\evil.dds", NameFault::kLeaves},
      {"a/../../evil.dds", NameFault::kLeaves},
      {"a\\..\\..\\evil.dds", NameFault::kLeaves},
      {"a/..", NameFault::kLeaves},
      {"..", NameFault::kLeaves},
      {"./../evil.dds", NameFault::kLeaves},
      {"/evil.dds", NameFault::kLeaves},
      {"\\evil.dds", NameFault::kLeaves},
      {"//server/share/evil.dds", NameFault::kLeaves},
      {"\\\\server\\share\\evil.dds", NameFault::kLeaves},
      {"\\\\?\\C:\\evil.dds", NameFault::kLeaves},
      {"C:evil.dds", NameFault::kLeaves},
      {"C:\\evil.dds", NameFault::kLeaves},
      {"C:/evil.dds", NameFault::kLeaves},
      {"evil.dds:stream", NameFault::kLeaves},
      {".. /evil.dds", NameFault::kLeaves},  // Windows trims the space: ".."
      {".../evil.dds", NameFault::kLeaves},  // and the dots after the first two
      {". ./evil.dds", NameFault::kLeaves},
      {".", NameFault::kLeaves},             // a file that would be the folder itself
      {"sub/.", NameFault::kLeaves},
      {"a//evil.dds", NameFault::kLeaves},   // an empty part
      {"CON", NameFault::kLeaves},
      {"nul.dds", NameFault::kLeaves},
      {"Aux.tga", NameFault::kLeaves},
      {"com1.dds", NameFault::kLeaves},
      {"LPT9", NameFault::kLeaves},
      {"sub/prn.txt", NameFault::kLeaves},
      {"CON .dds", NameFault::kLeaves},
      {"conout$", NameFault::kLeaves},
      {"\x81/../evil.dds", NameFault::kLeaves},  // a lead byte before "/": not GBK, and some readers take the "/"
      {"\xD5", NameFault::kLeaves},              // a lead byte with nothing after it
      {"a?b/../../evil.dds", NameFault::kLeaves},  // leaving outweighs the "?"
      {"a\tb.dds", NameFault::kCannotHold},        // control characters
      {"a\x7F", NameFault::kCannotHold},
      {"a<b.dds", NameFault::kCannotHold},
      {"a>b.dds", NameFault::kCannotHold},
      {"a\"b.dds", NameFault::kCannotHold},
      {"a|b.dds", NameFault::kCannotHold},
      {"a?b.dds", NameFault::kCannotHold},
      {"sub*/b.dds", NameFault::kCannotHold},
      {"trailing.", NameFault::kCannotHold},  // Windows would write "trailing"
      {"trailing ", NameFault::kCannotHold},
      {"sub./x.dds", NameFault::kCannotHold},
      {"sub /x.dds", NameFault::kCannotHold},
      {"..a/b..", NameFault::kCannotHold},
      {"誠.."_gbk, NameFault::kCannotHold},
      {longPart, NameFault::kCannotHold},
      {"sub/" + longPart + "/x", NameFault::kCannotHold},
      {longChinese, NameFault::kCannotHold},
  };
  for (const auto& c : refused) {
    NameFault fault = NameFault::kNone;
    const std::optional<zip::EntryPath> path = zip::SafeEntryPath(c.name, &fault);
    EXPECT_FALSE(path.has_value()) << "accepted: " << c.name;
    EXPECT_EQ(fault, c.fault) << c.name;
  }
}

TEST(ZipEntryNames, OrdinaryNamesKeepTheirParts) {
  struct Case {
    std::string name;
    Parts parts;
    bool folder;
  };
  const std::string longest(255, 'x');
  const std::string longestChinese = [] {
    std::string s;
    for (int i = 0; i < 255; ++i) s += "文"_gbk;
    return s;
  }();
  const Case cases[] = {
      {"Clarity_HUDAtlas.dds", {"Clarity_HUDAtlas.dds"}, false},
      {"clarity_HUDAtlas.dds", {"clarity_HUDAtlas.dds"}, false},
      {"原文件.Zip"_gbk, {"原文件.Zip"_gbk}, false},
      {"sub/deep/x.dds", {"sub", "deep", "x.dds"}, false},
      {"sub\\deep\\x.dds", {"sub", "deep", "x.dds"}, false},
      {"sub/", {"sub"}, true},
      {"sub\\deep\\", {"sub", "deep"}, true},
      {"..a/b", {"..a", "b"}, false},
      {"a..b.dds", {"a..b.dds"}, false},
      {" lead/ x", {" lead", " x"}, false},
      {"with space/f i.txt", {"with space", "f i.txt"}, false},
      {"console.dds", {"console.dds"}, false},
      {"com10.dds", {"com10.dds"}, false},
      {"con_1", {"con_1"}, false},
      // "." is the folder it is in, as bsdtar names the entries of ".".
      {"./x.dds", {"x.dds"}, false},
      {"./sub/./x.dds", {"sub", "x.dds"}, false},
      {".\\sub\\", {"sub"}, true},
      {"./", {}, true},
      {"sub/./", {"sub"}, true},
      // 誠 is D5 5C: its second byte is "\", which is no separator inside it.
      {"誠意.dds"_gbk, {"誠意.dds"_gbk}, false},
      {"誠\\x.dds"_gbk, {"誠"_gbk, "x.dds"}, false},
      {"諀.dds"_gbk, {"諀.dds"_gbk}, false},  // D5 7C: its second byte is "|", which is no "|" inside it
      {longest, {longest}, false},
      {longestChinese + "/", {longestChinese}, true},
  };
  for (const Case& c : cases) {
    NameFault fault = NameFault::kCannotHold;
    std::optional<zip::EntryPath> path = zip::SafeEntryPath(c.name, &fault);
    ASSERT_TRUE(path.has_value()) << "refused: " << c.name;
    EXPECT_EQ(fault, NameFault::kNone);
    EXPECT_EQ(path->parts, c.parts) << c.name;
    EXPECT_EQ(path->folder, c.folder) << c.name;
  }
}

TEST(ZipEntryNames, Utf8NamesComeIntoGbkOnlyWhole) {
  // Taken: what GBK holds, back and forth.
  const std::u8string_view taken[] = {u8"plain.dds", u8"中文.txt", u8"目录/文件 名.dds", u8"誠意.dds",
                                       u8"ａＢ€.dds",  u8"αβγ/Ωж.txt", u8""};
  for (const std::u8string_view text : taken) {
    const std::string utf8 = Utf8(text);
    const std::optional<std::string> gbk = zip::Utf8NameToGbk(utf8);
    ASSERT_TRUE(gbk.has_value()) << utf8;
    // The GBK text shows the same characters as the UTF-8 one.
    std::wstring expected;
    for (const char* p = utf8.c_str(); *p;) {
      const auto b = static_cast<unsigned char>(*p);
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
      expected.push_back(static_cast<wchar_t>(c));
      p += n;
    }
    EXPECT_EQ(GbkToWide(*gbk), expected) << utf8;
  }
  EXPECT_EQ(zip::Utf8NameToGbk(Utf8(u8"中文.txt")), std::optional<std::string>("中文.txt"_gbk));

  // Refused: characters GBK lacks, and what is not UTF-8 at all.
  const std::string refused[] = {
      "\xEA\xB0\x80.txt",          // a Hangul syllable
      "\xF0\x9F\x98\x80.txt",      // beyond the first plane
      "\xC3\xA4.txt",              // a-umlaut: Windows would give a look-alike "a"
      "\xE2\x80\xA2.txt",          // a bullet, likewise
      "\xD6\xD0\xCE\xC4.txt",      // GBK bytes, not UTF-8
      "\xC0\xAF.txt",              // an overlong "/"
      "\xE0\x80\xAF.txt",          // another
      "\xED\xA0\x80.txt",          // a surrogate
      "\xE4\xB8",                  // cut short
      "\xF5\x80\x80\x80",          // beyond U+10FFFF
  };
  for (const std::string& utf8 : refused) {
    EXPECT_FALSE(zip::Utf8NameToGbk(utf8).has_value()) << ::testing::PrintToString(utf8);
  }
}

// Names compare as Windows compares them: a letter and its other case are
// one, whatever else is different stays different; the GBK bytes keep their
// characters (a trail byte that looks like an ASCII letter is no letter).
TEST(ZipEntryNames, FoldCaseAsWindowsComparesNames) {
  const std::pair<std::string, std::string> same[] = {
      {"Clarity_HUDAtlas.dds", "clarity_hudatlas.DDS"},
      {"ａｂｃ"_gbk, "ＡＢＣ"_gbk},
      {"αβω"_gbk, "ΑΒΩ"_gbk},
      {"ёжя"_gbk, "ЁЖЯ"_gbk},
      {"ⅰⅹ"_gbk, "ⅠⅩ"_gbk},
  };
  for (const auto& [a, b] : same) EXPECT_EQ(zip::FoldCase(a), zip::FoldCase(b)) << a;
  const std::pair<std::string, std::string> different[] = {
      {"a", "b"},
      {"中文"_gbk, "中攀"_gbk},
      {"\x81" "a", "\x81" "A"},  // 81 61 and 81 41: two different characters
      {"ａ"_gbk, "a"},
      {"ⅹ"_gbk, "Ⅺ"_gbk},
  };
  for (const auto& [a, b] : different) EXPECT_NE(zip::FoldCase(a), zip::FoldCase(b)) << a;
  const std::string text = "誠意中文abc/ＸＹＺ"_gbk;
  EXPECT_EQ(zip::FoldCase(text).size(), text.size());
  EXPECT_EQ(zip::FoldCase(zip::FoldCase(text)), zip::FoldCase(text));
}

}  // namespace
