#include "script/text_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include "platform/gbk_literal.h"

namespace {

const std::string kCrLf = "\r\n";
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

TEST(NthLine, Cases) {
  struct Case {
    std::string text;
    std::size_t n;
    std::string expected;
  } cases[] = {
      {"", 1, ""},
      {"a", 1, "a"},
      {"a\r\n", 2, ""},
      {"a\r\nb", 0, ""},
      {"a\r\nb", kHuge, ""},
      {"a\r\nb", 2, "b"},
      {"a\r\nb", 3, ""},
      {"启动热键(Q)\r\n按键(Q)"_gbk, 1, "启动热键(Q)"_gbk},
      {"a\nb\r\nc", 1, "a\nb"},  // a lone LF is no line end
  };
  for (const auto& c : cases) EXPECT_EQ(NthLine(c.text, c.n), c.expected) << c.text << " n=" << c.n;
}

TEST(SplitText, Cases) {
  struct Case {
    std::string text;
    std::string delimiter;
    std::size_t maximum;
    std::vector<std::string> parts;
  } cases[] = {
      {"a,b,,c", ",", 0, {"a", "b", "", "c"}},
      {"", ",", 0, {""}},
      {"a\r\n", kCrLf, 0, {"a", ""}},
      {"a,b,c", ",", 2, {"a", "b"}},
      {"a,b,c", ",", 5, {"a", "b", "c"}},
      {",", ",", 0, {"", ""}},
      {"abc", "", 0, {"abc"}},  // an empty delimiter is never found
      {"按键(A)\r\n\r\n延时(1)"_gbk, kCrLf, 0, {"按键(A)"_gbk, "", "延时(1)"_gbk}},
      // B4 BC is the second byte of 按 and the first of 键: never a cut.
      {"\xB0\xB4\xBC\xFC", "\xB4\xBC", 0, {"\xB0\xB4\xBC\xFC"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> parts = {"old"};
    const std::size_t count = c.maximum == 0 ? SplitText(parts, c.text, c.delimiter)
                                             : SplitText(parts, c.text, c.delimiter, c.maximum);
    EXPECT_EQ(parts, c.parts) << c.text;
    EXPECT_EQ(count, c.parts.size()) << c.text;
  }
  std::vector<std::string> parts;
  EXPECT_EQ(SplitText(parts, "x,y"), 2u);  // "," by default
}

TEST(FindText, Cases) {
  struct Case {
    std::string text;
    std::string part;
    std::size_t start;
    bool ignoreCase;
    std::size_t expected;
  } cases[] = {
      {"\xB0\xB4\xBC\xFC", "\xB4\xBC", 1, false, kTextNotFound},  // at the second byte of a character
      {"abc", "B", 1, true, 2},
      {"abc", "B", 1, false, kTextNotFound},
      {"\xB0\x41", "\xB0\x61", 1, true, kTextNotFound},  // second bytes compare exactly
      {"\xB0\x41", "\xB0\x41", 1, true, 1},
      {"abc", "c", 4, false, kTextNotFound},  // start beyond the text
      {"abc", "c", 9, false, kTextNotFound},
      {"abc", "c", kHuge, false, kTextNotFound},
      {"abc", "", 1, false, kTextNotFound},
      {"", "a", 1, false, kTextNotFound},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 0, false, 2},  // a start of 0 counts as 1
      {"ab", "abc", 1, false, kTextNotFound},
      // 0x80 is a character of its own, so the "A" after it is a boundary.
      {"\x80\x41", "A", 1, false, 2},
      // After a rejected candidate inside 按 (B0 B4) the scan goes on and
      // finds the real one.
      {"\xB0\xB4x\xB4", "\xB4", 1, false, 4},
      {"xAbC", "abc", 1, true, 2},
      {"x[", "{", 1, true, kTextNotFound},  // "{" ^ 0x20 is "[" but not a letter
      // A run of lead bytes before the candidate: even, it ends on a
      // boundary; odd, its last byte takes the candidate's first.
      {"\xB0\xB0\xB0\xB0\r\n", "\r\n", 1, false, 5},
      {"\xB0\xB0\xB0\r\n\r\n", "\r\n", 1, false, 6},
      // A byte below 0x81 ends a character also as a second byte.
      {"\xB0\x41\xB0\xB0\r\n", "\r\n", 1, false, 5},
      {"\xB0\x41\xB0\r\n", "\r\n", 1, false, kTextNotFound},
      // The search from a later start still counts characters from the
      // text's first byte.
      {"\xB0\r\n\r\n", "\r\n", 3, false, 4},
      {"\xB0\r\n\r\n", "\r\n", 2, false, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindText(c.text, c.part, c.start, c.ignoreCase), c.expected)
        << "text=" << c.text << " part=" << c.part << " start=" << c.start;
  }
}

// FindText on texts of bytes that make and break characters, against its
// rule as stated: walk the characters from the text's first byte, and take
// the first character start at or after `start` where the part's bytes
// stand.
TEST(FindText, FindsTheFirstOccurrenceOnACharacterStart) {
  const char alphabet[] = {'\r', '\n', 'A', '\x80', '\x81', '\xB0'};
  std::mt19937 random(7);
  for (int round = 0; round < 20'000; ++round) {
    std::string text(random() % 12, ' ');
    for (char& c : text) c = alphabet[random() % std::size(alphabet)];
    std::string part(1 + random() % 2, ' ');
    for (char& c : part) c = alphabet[random() % std::size(alphabet)];
    const std::size_t start = random() % (text.size() + 2);

    std::vector<bool> startsCharacter(text.size(), false);
    for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1) {
      startsCharacter[i] = true;
    }
    std::size_t expected = kTextNotFound;
    for (std::size_t offset = start < 1 ? 0 : start - 1; offset + part.size() <= text.size(); ++offset) {
      if (startsCharacter[offset] && text.compare(offset, part.size(), part) == 0) {
        expected = offset + 1;
        break;
      }
    }
    ASSERT_EQ(FindText(text, part, start), expected) << "round " << round;
  }
}

TEST(FoldCaseForFind, Cases) {
  EXPECT_TRUE(FoldCaseForFind('a', 'a', false));
  EXPECT_FALSE(FoldCaseForFind('a', 'A', false));
  EXPECT_TRUE(FoldCaseForFind('a', 'A', true));
  EXPECT_TRUE(FoldCaseForFind('Z', 'z', true));
  EXPECT_FALSE(FoldCaseForFind('@', '`', true));   // 0x40 ^ 0x20 = 0x60, not a letter
  EXPECT_FALSE(FoldCaseForFind(0xC1, 0xE1, true));  // text byte not below 0x80
  EXPECT_TRUE(FoldCaseForFind(0xC1, 0xC1, true));
}

TEST(MidAndRightText, Cases) {
  EXPECT_EQ(MidText("abc", 2, 5), "bc");
  EXPECT_EQ(MidText("abc", 4, 1), "");
  EXPECT_EQ(MidText("abc", 0, 1), "");
  EXPECT_EQ(MidText("abc", 1, 0), "");
  EXPECT_EQ(MidText("abc", 2, kHuge), "bc");  // a length beyond any text is cut, not wrapped
  EXPECT_EQ(MidText("abc", kHuge, 1), "");
  EXPECT_EQ(MidText("abc", 3, 1), "c");
  EXPECT_EQ(MidText("\xB0\xB4\xBC\xFC", 2, 2), "\xB4\xBC");  // no double-byte check
  EXPECT_EQ(RightText("abc", 5), "abc");
  EXPECT_EQ(RightText("abc", 0), "");
  EXPECT_EQ(RightText("abc", kHuge), "abc");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("", 1), "");
}

TEST(TextBuffers, AllocMoveAddress) {
  EXPECT_EQ(AllocTextBuffer(0), nullptr);
  EXPECT_EQ(AllocTextBuffer(kHuge), nullptr);  // n + 1 would wrap to an empty block
  HeapTextBuffer buffer = AllocTextBuffer(5);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[5], '\0');
  MoveBytes(buffer.get(), "hello", 5);
  EXPECT_STREQ(buffer.get(), "hello");

  std::string s = "abc";
  EXPECT_EQ(TextAddress(s), s.data());
  EXPECT_EQ(*TextAddress(static_cast<const std::string&>(s)), 'a');
}

// Overlapping moves in both directions and at every distance below and
// around the four-byte step, against memmove.
TEST(TextBuffers, MoveBytesOverlapping) {
  for (std::size_t n = 0; n <= 13; ++n) {
    for (int shift = -6; shift <= 6; ++shift) {
      char a[40], b[40];
      std::iota(a, a + 40, 'A');
      std::memcpy(b, a, sizeof a);
      const int from = 12, to = 12 + shift;
      MoveBytes(a + to, a + from, n);
      std::memmove(b + to, b + from, n);
      EXPECT_EQ(std::string(a, 40), std::string(b, 40)) << "n=" << n << " shift=" << shift;
    }
  }
}

TEST(ReplaceMany, Cases) {
  struct Case {
    std::string text;
    std::vector<ReplacePair> pairs;
    ReplaceOptions options;
    std::string expected;
  } cases[] = {
      {"abc", {{"", "x"}}, {}, "abc"},                 // an empty find changes nothing
      {"aAbB", {{"a", "x"}}, {}, "xxbB"},              // either case by default
      {"aAbB", {{"a", "x"}}, {std::nullopt, 1, true}, "xAbB"},
      {"aaaa", {{"a", "x"}}, {2, 1, false}, "xxaa"},   // only the first two
      {"aaaa", {{"a", "x"}}, {0, 1, false}, "xxxx"},   // a count of 0 is all
      {"abab", {{"a", "x"}}, {std::nullopt, 2, false}, "abxb"},  // bytes before the start kept
      {"abab", {{"a", "x"}}, {std::nullopt, 0, false}, "xbxb"},
      {"ab", {{"a", "x"}}, {std::nullopt, 9, false}, "ab"},
      {"aaa", {{"aa", "a"}}, {}, "aa"},    // non-overlapping, inserted text not rescanned
      {"abc", {{"b", "bb"}}, {}, "abbc"},
      {"abc", {{"a", "1"}, {"1", "2"}, {"c", "3"}}, {}, "2b3"},  // pairs in order
      {"abc", {{"b"}}, {}, "ac"},          // no replacement given: ""
      // Matches only where a character begins: "A" inside 按 (B0 B4) is
      // skipped, the byte after a 0x80 byte is stepped over too.
      {"\xB0\xB4\xB4", {{"\xB4", "x"}}, {}, "\xB0\xB4x"},
      {"\x80\x41\x41", {{"A", "x"}}, {}, "\x80\x41x"},
      // Without case-sensitivity a letter matches in either case, also as the
      // second byte of a double-byte character (unlike FindText).
      {"\xB0\x41", {{"\xB0\x61", "x"}}, {}, "x"},
      {"\xB0\x41", {{"\xB0\x61", "x"}}, {std::nullopt, 1, true}, "\xB0\x41"},
      // Six pairs: the sixth is ignored.
      {"abcdefg", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}}, {}, "12345fg"},
  };
  for (const auto& c : cases) {
    const std::vector<ReplacePair>& pairs = c.pairs;
    std::string result;
    switch (pairs.size()) {
      case 1: result = ReplaceMany(c.text, {pairs[0]}, c.options); break;
      case 3: result = ReplaceMany(c.text, {pairs[0], pairs[1], pairs[2]}, c.options); break;
      case 6:
        result = ReplaceMany(c.text, {pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5]}, c.options);
        break;
      default: FAIL();
    }
    EXPECT_EQ(result, c.expected) << c.text;
  }
}

// What the script page's load does with a file: the start line removed
// wherever it stands, ASCII letters in any case.
TEST(ReplaceMany, StartLineRemovedEverywhere) {
  const std::string file = "按键(Q)\r\n按键(q)\r\n延时(50)\r\n"_gbk;
  EXPECT_EQ(ReplaceMany(file, {{NthLine(file, 1), ""}}), "\r\n\r\n延时(50)\r\n"_gbk);
}

TEST(RemoveBlankLines, Cases) {
  struct Case {
    std::string text;
    std::string trimmed;  // what the caller's text holds afterwards
    std::string expected;
  } cases[] = {
      {"\r\na\r\n  \r\n\r\nb\r\n", "a\r\n  \r\n\r\nb", "a\r\nb"},
      {"\r\n\r\na", "\r\na", "\r\na"},  // an empty first line stays: no LF before it
      {"", "", ""},
      {"\r\n", "", ""},
      {"a\r\n\r\nb", "a\r\n\r\nb", "a\r\nb"},
      {"a\r\n\t \x0B\x0C\r\nb", "a\r\n\t \x0B\x0C\r\nb", "a\r\nb"},  // every ASCII blank
      {"a\r\n　\r\nb"_gbk, "a\r\n　\r\nb"_gbk, "a\r\n　\r\nb"_gbk},  // the full-width blank is text
      {" a \r\n b ", " a \r\n b ", " a \r\n b "},    // blanks around text stay
      {"a\n\r\nb", "a\n\r\nb", "a\nb"},  // LF, then nothing, then the CR
      {"启动\r\n\r\n\r\n按键(Q)\r\n \r\n延时(50)"_gbk, "启动\r\n\r\n\r\n按键(Q)\r\n \r\n延时(50)"_gbk,
       "启动\r\n按键(Q)\r\n延时(50)"_gbk},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(RemoveBlankLines(text), c.expected) << c.text;
    EXPECT_EQ(text, c.trimmed);
  }
  std::string text = "a\r\n\r\nb";
  EXPECT_EQ(RemoveBlankLines(text, true), "a\r\nb");
}

// When the search reaches its work limit part-way (a run of line feeds
// with no CR after it costs the pattern its length squared), the blank
// lines found before that point are removed all the same, and the rest of
// the text stays as it is.
TEST(RemoveBlankLines, AWorkLimitKeepsTheLinesFoundBeforeIt) {
  const std::string run(20'000, '\n');
  std::string text = "\r\na\r\n\r\nb\r\n  \r\nc" + run + "d";
  EXPECT_EQ(RemoveBlankLines(text), "a\r\nb\r\nc" + run + "d");
  EXPECT_EQ(text, "a\r\n\r\nb\r\n  \r\nc" + run + "d");
}

// The load of a saved script: start line S, then K, a line of two blanks,
// an empty line and D.
TEST(RemoveBlankLines, ScriptLoad) {
  const std::string s = "启动热键(Q)"_gbk, k = "按键(Q)"_gbk, d = "延时(50)"_gbk;
  const std::string file = s + kCrLf + k + kCrLf + "  " + kCrLf + kCrLf + d + kCrLf;
  std::string rest = ReplaceMany(file, {{NthLine(file, 1), ""}});
  EXPECT_EQ(RemoveBlankLines(rest), k + kCrLf + d);
}

}  // namespace
