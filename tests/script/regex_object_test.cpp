#include "script/regex_object.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com_apartment.h"
#include "script/regex_pattern.h"
#include "platform/gbk_literal.h"

namespace {

const char kCallPattern[] = "(.*?)\\((.*?)\\)";
const char kBlankLinePattern[] = "\\n\\s*\\r";

// Every match of the script pattern as "group1|group2".
std::vector<std::string> Calls(std::string_view text) {
  RegexObject regex;
  EXPECT_TRUE(regex.FindMatches(kCallPattern, text));
  std::vector<std::string> calls;
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    calls.push_back(regex.SubMatchText(i, 1) + "|" + regex.SubMatchText(i, 2));
  }
  return calls;
}

TEST(RegexObject, ScriptPatternCalls) {
  struct Case {
    std::string text;
    std::vector<std::string> calls;
  } cases[] = {
      {"", {}},
      {"no parentheses", {}},
      {"按键(A)延时(100)"_gbk, {"按键|A"_gbk, "延时|100"_gbk}},
      {"按键(A)x延时(100)"_gbk, {"按键|A"_gbk, "x延时|100"_gbk}},
      {"按键(A\r\n延时(1)"_gbk, {"延时|1"_gbk}},  // no ")" on line 1: the search goes on with line 2
      {"按键(A\n延时(1)"_gbk, {"延时|1"_gbk}},
      {"按键((A))"_gbk, {"按键|(A"_gbk}},
      {"((A))", {"|(A"}},
      {"按键(A,B)"_gbk, {"按键|A,B"_gbk}},
      {"按键()"_gbk, {"按键|"_gbk}},
      {"a(b\rc)d(e)", {"a|b\rc", "d|e"}},         // a CR is any character
      {"x)y(z)", {"x)y|z"}},
      {"按键(A)\r\n延时(1)\r\n"_gbk, {"按键|A"_gbk, "延时|1"_gbk}},  // never the line end before
      {"按键（A）"_gbk, {}},                           // full-width parentheses are text
      {"按键（A）(B)"_gbk, {"按键（A）|B"_gbk}},
      {"　按 键 (A)"_gbk, {"　按 键 |A"_gbk}},
  };
  for (const auto& c : cases) EXPECT_EQ(Calls(c.text), c.calls) << c.text;
}

// With CR LF line ends no match spans two lines, and none begins with the CR
// of the line before (it may begin with the LF).
TEST(RegexObject, ScriptPatternStaysOnItsLine) {
  const std::string text = "按键(A)\r\n\r\n 延时(1\r\n)鼠标(左键)\r\n"_gbk;
  RegexObject regex;
  regex.FindMatches(kCallPattern, text);
  ASSERT_EQ(regex.MatchCount(), 2);
  for (int i = 1; i <= 2; ++i) {
    const std::string m = regex.MatchText(i);
    EXPECT_NE(m.front(), '\r');
    EXPECT_EQ(m.find('\n', 1), std::string::npos) << m;
  }
  EXPECT_EQ(regex.SubMatchText(2, 1), ")鼠标"_gbk);
}

TEST(RegexObject, BlankLinePattern) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches(kBlankLinePattern, "a\r\n\r\nb\r\n \t\r\nc"));
  EXPECT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.MatchText(1), "\n\r");
  EXPECT_EQ(regex.MatchText(2), "\n \t\r");
  EXPECT_EQ(regex.ReplaceMatches(""), "a\r\nb\r\nc");
  EXPECT_EQ(regex.SubMatchCount(), 0);
}

// The engine's constructs as the scripting dialect defines them.
TEST(RegexObject, DialectSemantics) {
  struct Case {
    std::string pattern;
    std::string subject;
    bool caseSensitive;
    bool multiline;
    std::vector<std::string> matches;
  } cases[] = {
      {".", "a\r\n按"_gbk, true, true, {"a", "\r", "按"_gbk}},     // "." takes CR, not LF; 按 is one character
      {"\\s", std::string(" \t\n\r\x0B\x0C") + "　x"_gbk, true, true, {" ", "\t", "\n", "\r", "\x0B", "\x0C"}},
      {"\\S+", "a　b c"_gbk, true, true, {"a　b"_gbk, "c"}},
      {"a.*b", "aXbYb", true, true, {"aXbYb"}},
      {"a.*?b", "aXbYb", true, true, {"aXb"}},
      {"x*", "axb", true, true, {"", "x", "", ""}},        // after an empty match, one character on
      {"ab", "AB ab", false, true, {"AB", "ab"}},
      {"ab", "AB ab", true, true, {"ab"}},
      {"^\\w+$", "ab\ncd", true, true, {"ab", "cd"}},
      {"^\\w+$", "ab\ncd", true, false, {}},
      {"^\\w+", "ab\ncd", true, false, {"ab"}},
      {"\\d+", "a12１3"_gbk, true, true, {"12", "3"}},  // ASCII digits only
      {"\\w+", "ab_1 按c"_gbk, true, true, {"ab_1", "c"}},
      {"\\bx", "x ax x", true, true, {"x", "x"}},
      {"[\\s]", "a b", true, true, {" "}},
      {"[^\\s]", " a", true, true, {"a"}},
      {"[\\d-z]", "5-zq", true, true, {"5", "-", "z"}},
      {"\\u6309|\\x41", "按A"_gbk, true, true, {"按"_gbk, "A"}},
      {"\\v", "a\x0B" "v", true, true, {"\x0B"}},
      {"(a)\\1", "aa", true, true, {"aa"}},
      {"a{2}", "aaaaa", true, true, {"aa", "aa"}},
      {"a{", "a{", true, true, {"a{"}},
      {"[]a]", "]a", true, true, {}},  // "[]" matches nothing
  };
  for (const auto& c : cases) {
    RegexObject regex;
    ASSERT_TRUE(regex.FindMatches(c.pattern, c.subject, c.caseSensitive, c.multiline)) << c.pattern;
    std::vector<std::string> matches;
    for (int i = 1; i <= regex.MatchCount(); ++i) matches.push_back(regex.MatchText(i));
    EXPECT_EQ(matches, c.matches) << c.pattern;
  }
}

// Patterns whose matches can neither hold nor look at a line feed are
// searched line by line; everything else over the whole text.
TEST(RegexObject, LineBoundPatterns) {
  struct Case {
    std::wstring_view pattern;
    bool lineBound;
  } cases[] = {
      {L"(.*?)\\((.*?)\\)", true}, {L"a.b", true},      {L"\\d+\\w*\\S", true}, {L"(?:ab)|c{2}", true},
      {L"(a)\\1", true},             {L"\\n\\s*\\r", false}, {L"a\\sb", false},        {L"a\\Db", false},
      {L"a\\Wb", false},            {L"^a", false},        {L"a$", false},            {L"\\ba", false},
      {L"a(?=b)", false},             {L"a(?!b)", false},    {L"[a]", false},           {L"[^a]", false},
      {L"\\x0A", false},             {L"\\u000a", false},  {L"\\cJ", false},          {L"\\012", false},
      {L"a\nb", false},
  };
  for (const Case& c : cases) {
    const auto translated = TranslateScriptPattern(c.pattern, true);
    ASSERT_TRUE(translated);
    EXPECT_EQ(translated->lineBound, c.lineBound) << std::string(c.pattern.begin(), c.pattern.end());
  }
}

// Where the whole text is searched and the work limit is reached, the
// matches found before that point are kept; the result says it stopped.
TEST(RegexObject, AWorkLimitKeepsTheMatchesFoundBeforeIt) {
  // After the blank line, a run of line feeds without a CR costs the
  // blank-line pattern its length squared.
  const std::string text = "a\r\n\r\nb" + std::string(20'000, '\n');
  RegexObject regex;
  EXPECT_FALSE(regex.FindMatches(kBlankLinePattern, text));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1), "\n\r");
}

TEST(RegexObject, NotGlobalTakesTheFirstMatch) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches("\\d", "a1b2", false, true, false));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.ReplaceMatches("#"), "a#b2");
}

TEST(RegexObject, RefusedPatternsGiveFailureResults) {
  for (const char* pattern : {"(", "a)", "[a", "*a", "a**", "a*+", "(?<x>a)", "(?i)a", "\\", "a{2}{3}",
                              "(?<=a)b"}) {
    RegexObject regex;
    EXPECT_FALSE(regex.FindMatches(pattern, "aab(")) << pattern;
    EXPECT_EQ(regex.MatchCount(), 0) << pattern;
    EXPECT_EQ(regex.SubMatchCount(), 0);
    EXPECT_EQ(regex.MatchText(1), "");
    EXPECT_EQ(regex.SubMatchText(1, 1), "");
    EXPECT_EQ(regex.ReplaceMatches("x"), "");
    EXPECT_EQ(regex.GetPattern(), pattern);  // the object holds the pattern all the same
  }
}

TEST(RegexObject, EmptyResultsAndRanges) {
  RegexObject regex;
  EXPECT_EQ(regex.GetPattern(), "");
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches(""), "");
  EXPECT_TRUE(regex.FindMatches(kCallPattern, "no call"));  // an empty collection is held
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches("x"), "no call");

  ASSERT_TRUE(regex.FindMatches("(a)|(b)", "b"));
  EXPECT_EQ(regex.SubMatchCount(), 2);
  EXPECT_EQ(regex.SubMatchText(1, 1), "");  // took no part
  EXPECT_EQ(regex.SubMatchText(1, 2), "b");
  for (auto [i, j] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 3}, {-1, -1}}) {
    EXPECT_EQ(regex.SubMatchText(i, j), "") << i << "," << j;
  }
  EXPECT_EQ(regex.MatchText(0), "");
  EXPECT_EQ(regex.MatchText(2), "");
}

TEST(RegexObject, PositionsAreBytePositions) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches(kCallPattern, "按键(A)延时(100)"_gbk));
  std::size_t position = 99;
  EXPECT_EQ(regex.MatchText(2, &position), "延时(100)"_gbk);
  EXPECT_EQ(position, 8u);
  EXPECT_EQ(regex.SubMatchText(2, 2, &position), "100");
  EXPECT_EQ(position, 13u);
  ASSERT_TRUE(regex.FindMatches("(x)?y", "y"));
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), "");
  EXPECT_EQ(position, 0u);
}

TEST(RegexObject, ReplaceMatchesSubstitutions) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches(kCallPattern, "按键(A)延时(9)"_gbk));
  EXPECT_EQ(regex.ReplaceMatches("[$2:$1]"), "[A:按键][9:延时]"_gbk);
  EXPECT_EQ(regex.ReplaceMatches("$&$$"), "按键(A)$延时(9)$"_gbk);
  EXPECT_EQ(regex.ReplaceMatches("$3$0$"), "$3$0$$3$0$");
  ASSERT_TRUE(regex.FindMatches("b", "abc"));
  EXPECT_EQ(regex.ReplaceMatches("<$`|$'>"), "a<a|c>c");
}

TEST(RegexObject, QuoteOption) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches("#引号(\\w)#引号"_gbk, "x\"a\"", false, true, true, true));
  EXPECT_EQ(regex.GetPattern(), "\"(\\w)\"");
  EXPECT_EQ(regex.SubMatchText(1, 1), "a");
  ASSERT_TRUE(regex.FindMatches("#引号"_gbk, "#引号"_gbk));
  EXPECT_EQ(regex.MatchCount(), 1);
  // Every mark goes, but only where a character begins: a byte from 0x80 up
  // takes the "#" after it.
  regex.FindMatches("#引号#引号x"_gbk, "", false, true, true, true);
  EXPECT_EQ(regex.GetPattern(), "\"\"x");
  const std::string inside = "\xB0" + std::string("#引号"_gbk);
  regex.FindMatches(inside, "", false, true, true, true);
  EXPECT_EQ(regex.GetPattern(), inside);
}

TEST(RegexObject, CloneHoldsTheSameResults) {
  RegexObject regex;
  ASSERT_TRUE(regex.FindMatches(kCallPattern, "按键(A)"_gbk));
  RegexObject copy = regex.CloneObject();
  regex.DisposeObject();
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(copy.MatchCount(), 1);
  EXPECT_EQ(copy.SubMatchText(1, 2), "A");
  EXPECT_EQ(copy.GetPattern(), kCallPattern);
}

// One ComInit per built instance (copies too), one ComUninit per disposal,
// however often DisposeObject runs, on a thread of the test's own.
TEST(RegexObject, ComStartBalancedPerInstance) {
  std::thread([] {
    EXPECT_EQ(ComInitDepth(), 0);
    {
      RegexObject a;
      EXPECT_EQ(ComInitDepth(), 1);
      {
        RegexObject b = a.CloneObject();
        RegexObject c;
        c = a;  // assignment copies results, not COM starts
        EXPECT_EQ(ComInitDepth(), 3);
      }
      EXPECT_EQ(ComInitDepth(), 1);
      a.DisposeObject();
      EXPECT_EQ(ComInitDepth(), 0);
      a.DisposeObject();
    }
    EXPECT_EQ(ComInitDepth(), 0);
  }).join();
}

}  // namespace
