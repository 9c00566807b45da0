// Script text is the player's: huge, odd or broken texts must neither crash
// nor hold a thread for long. Each text here must be handled within 60 s, a
// bound that only catches hangs and runaway growth: the optimised program
// takes well under a second for each, the sanitized debug build some
// seconds. The benchmark prints real figures.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <chrono>

#include "script/command_interpreter.h"
#include "script/regex_object.h"
#include "script/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(60);

std::atomic<long> calls{0};
void CountRoutine(const char*) { ++calls; }

class Robustness : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = 0;
    interpreter_.AddCommand("按键"_gbk, CountRoutine, 1);
  }
  // Runs the text; returns how many commands were called.
  long Run(const std::string& text) {
    calls = 0;
    const auto start = Clock::now();
    interpreter_.RunScriptText(text);
    EXPECT_LT(Clock::now() - start, kBound) << "text of " << text.size() << " bytes";
    return calls.load();
  }
  CommandInterpreter interpreter_;
};

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

TEST_F(Robustness, HundredThousandLines) {
  EXPECT_EQ(Run(Repeat("按键(Q)\r\n延时(100)\r\n"_gbk, 50'000)), 50'000);
}

TEST_F(Robustness, OneMegabyteLine) {
  // A line of calls is found whole.
  EXPECT_EQ(Run(Repeat("按键(A)"_gbk, 1 << 20 >> 3)), 1 << 20 >> 3);
  // A line without any call: nothing runs.
  EXPECT_EQ(Run(std::string(1 << 20, 'x') + "\r\n"), 0);
  EXPECT_EQ(Run(Repeat("按"_gbk, 1 << 19)), 0);
}

TEST_F(Robustness, ParenthesesWithoutEnd) {
  // Without a ")" no call stands on the line, whatever the engine gives up.
  EXPECT_EQ(Run(std::string(10'000, '(')), 0);
  EXPECT_EQ(Run("按键"_gbk + std::string(10'000, '(') + "\r\n"), 0);
  // The engine may give up on such a line; it never runs a wrong call.
  EXPECT_LE(Run(std::string(10'000, '(') + "\r\n按键(A)"_gbk), 1);
}

TEST_F(Robustness, NestedParentheses) {
  // One call named "按键" whose argument is the rest up to the first ")".
  const std::string nested = "按键"_gbk + std::string(10'000, '(') + "A" + std::string(10'000, ')');
  EXPECT_EQ(Run(nested), 1);
  EXPECT_EQ(Run(Repeat("按键(A(B(C)D)E)\r\n"_gbk, 10'000)), 10'000);
}

// One long line must not silence the script. A line without "(" (a pasted
// blob, a long comment) used to cost its length squared when a line feed
// followed it: some thousand characters used up the whole work limit, and
// no call of the script ran. Now it costs one pass. The bound is generous
// for the sanitized debug build, where the old search took 12 s for a line
// of 5,500 characters; this line is 18 times longer.
TEST_F(Robustness, ALongLineBetweenTwoCallsCostsOnePass) {
  const auto start = Clock::now();
  EXPECT_EQ(Run("按键(A)\r\n"_gbk + std::string(100'000, 'x') + "\r\n按键(B)"_gbk), 2);
  EXPECT_EQ(Run("按键(A)\r\n"_gbk + Repeat("说明"_gbk, 50'000) + "\r\n按键(B)\r\n"_gbk), 2);
  EXPECT_EQ(Run("按键(A)\r\n"_gbk + std::string(100'000, 'x') + "(\r\n按键(B)"_gbk), 2);  // a "(" without ")"
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

// A line that still uses up its share of the work limit (a run of "(" with
// no ")" costs its length squared) loses only what it held after that point;
// the calls before it, on it before the run, and after it all run.
TEST_F(Robustness, ALineThatExhaustsItsShareCostsOnlyItsOwnCalls) {
  const std::string hostile = std::string(20'000, '(') + "\r\n";
  EXPECT_EQ(Run("按键(A)\r\n按键(B)"_gbk + hostile + "按键(C)\r\n"_gbk + hostile + "按键(D)"_gbk), 4);
}

// Random bytes, lone lead bytes, cut characters: every routine survives them
// (the sanitizers of the host build watch every access).
TEST_F(Robustness, InvalidGbk) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(1, 255);
  const std::string pieces[] = {"(", ")", ",", "\r\n", "\n", "按键"_gbk, "\x81", "\xFF", "\x80", " ", "　"_gbk};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = round % 50 * 7 + 1;
    for (int k = 0; k < length; ++k) {
      if (random() % 3 == 0) {
        text += pieces[pick(random)];
      } else {
        text += static_cast<char>(byte(random));
      }
    }
    Run(text);
    std::vector<std::string> parts;
    SplitText(parts, text, "\r\n");
    SplitText(parts, text, "\xB0");
    FindText(text, "\xB0\xB4", 1, true);
    FindText(text, "a", static_cast<int>(text.size()), true);
    NthLine(text, 2);
    MidText(text, 2, 3);
    RightText(text, 3);
    ReplaceMany(text, {{"\x81", "xyz"}, {"(", ""}, {text.substr(0, 1), "\xFF"}});
    std::string copy = text;
    RemoveBlankLines(copy);
    RegexObject regex;
    regex.FindMatches(text, text);  // the text as a pattern: refused or run, never a crash
    regex.ReplaceMatches("$1$&");
  }
  // A lead byte at the very end of the text.
  EXPECT_EQ(Run(std::string("按键(A)"_gbk) + "\xB0"), 1);
  EXPECT_EQ(Run(std::string("按键("_gbk) + "\xFF)"), 1);
}

// The blank-line pattern on text whose blank runs never end in a CR: the
// removal gives up or finds nothing, and returns the text.
TEST(RobustnessBlankLines, LongRunsWithoutCarriageReturn) {
  std::string text = "a" + std::string(1 << 20, '\n') + "b";
  const std::string original = text;
  const auto start = Clock::now();
  EXPECT_EQ(RemoveBlankLines(text), original);
  EXPECT_LT(Clock::now() - start, kBound);
}

TEST(RobustnessText, LongTexts) {
  const std::string text = Repeat("按键(Q)\r\n"_gbk, 200'000);
  const auto start = Clock::now();
  std::vector<std::string> parts;
  EXPECT_EQ(SplitText(parts, text, "\r\n"), 200'001);
  EXPECT_EQ(NthLine(text, 200'000), "按键(Q)"_gbk);
  std::string copy = text;
  EXPECT_EQ(RemoveBlankLines(copy), text.substr(0, text.size() - 2));
  EXPECT_EQ(ReplaceMany(text, {{"按键(q)"_gbk, ""}}).size(), 400'000u);
  EXPECT_LT(Clock::now() - start, kBound);
}

}  // namespace
