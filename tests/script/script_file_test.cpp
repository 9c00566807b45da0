// The script page's texts: the lines of the add buttons, the delete of the
// last line, and the script file as saved and loaded.
#include "script/script_file.h"

#include <gtest/gtest.h>

#include <set>
#include "platform/gbk_literal.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ScriptFile, AddLineRowsFollowThePage) {
  // Four rows: the start line replaces its box and has no line end; the
  // three command lines are appended to the editor, each ending in CR LF.
  ASSERT_EQ(AddLineRows().size(), size_t{kAddLineRowCount});
  std::set<std::string_view> words;
  for (size_t i = 0; i < AddLineRows().size(); ++i) {
    const AddLineRow& row = AddLineRows()[i];
    words.insert(row.word);
    EXPECT_EQ(row.replacesTarget, i == kStartLineRow) << i;
    EXPECT_EQ(row.lineEnd, row.replacesTarget ? "" : "\r\n") << i;
  }
  EXPECT_EQ(words.size(), 4u);
  // The lines, byte for byte, from the layout's initial box texts.
  auto line = [](AddLineRowIndex row, std::string_view source) { return AddedLineText(AddLineRows()[row], source); };
  EXPECT_EQ(line(kStartLineRow, "空格键"_gbk), "\xC6\xF4\xB6\xAF\xC8\xC8\xBC\xFC\x28\xBF\xD5\xB8\xF1\xBC\xFC\x29");
  EXPECT_EQ(line(kKeyLineRow, "Q"), "\xB0\xB4\xBC\xFC(Q)\r\n");
  EXPECT_EQ(line(kMouseLineRow, "左键"_gbk), "\xCA\xF3\xB1\xEA(" + std::string("左键"_gbk) + ")\r\n");
  EXPECT_EQ(line(kDelayLineRow, "100"), "\xD1\xD3\xCA\xB1(100)\r\n");
  EXPECT_EQ(line(kKeyLineRow, ""), "按键()\r\n"_gbk);  // neither trimmed nor checked
  EXPECT_EQ(line(kDelayLineRow, " x "), "延时( x )\r\n"_gbk);
}

TEST(ScriptFile, CountingAndRemovingLines) {
  struct Case {
    std::string_view text;
    std::size_t count;
  } counts[] = {{"", 1}, {"A", 1}, {"A\r\n", 2}, {"A\r\nB", 2}, {"A\r\nB\r\n", 3}, {"\r\n\r\n", 3}};
  for (const Case& c : counts) EXPECT_EQ(CountLines(c.text), c.count) << c.text;

  struct Removal {
    std::string_view text;
    std::size_t n;
    std::string_view result;
  } removals[] = {
      {"A\r\nB\r\nC", 2, "A\r\nC"},
      {"A\r\nB\r\nC", 3, "A\r\nB"},
      {"A\r\nB\r\nC", 0, "A\r\nB\r\nC"},   // outside: nothing removed, ...
      {"A\r\nB\r\nC\r\n", 4, "A\r\nB\r\nC"},  // ... but the lines are joined anew
      {"A", 1, ""},
      {"A", 2, "A"},                       // a text without CR LF is one line
      {"\r\n\r\nA", 2, "\r\nA"},           // empty lines between CR LF count
      {"", 1, ""},
  };
  for (const Removal& r : removals) EXPECT_EQ(RemoveLine(r.text, r.n), r.result) << r.text << " " << r.n;

  // One click of the delete button after another.
  std::vector<std::string> steps;
  std::string editor = "A\r\nB\r\n";
  for (int click = 0; click < 4; ++click) steps.push_back(editor = WithoutLastLine(editor));
  EXPECT_EQ(steps, (std::vector<std::string>{"A\r\nB", "A", "", ""}));
  // A CR LF inside a double-byte character is no line end ("\xB0\r" is one).
  EXPECT_EQ(WithoutLastLine("X\r\n\xB0\r\nY"), "X");
  // A line that ends in 0x80 (the euro sign of code page 936, one byte) ends
  // at its CR LF: each click takes one line, as for any other line (the
  // delete once left such a text as it was).
  steps.clear();
  editor = "A\x80\r\nB\x80\r\n";
  for (int click = 0; click < 4; ++click) steps.push_back(editor = WithoutLastLine(editor));
  EXPECT_EQ(steps, (std::vector<std::string>{"A\x80\r\nB\x80", "A\x80", "", ""}));
  EXPECT_EQ(RemoveLine("\x80\r\nB\r\nC", 2), "\x80\r\nC");
}

TEST(ScriptFile, SavedBytes) {
  EXPECT_EQ(ScriptFileText("", ""), "\r\n");
  EXPECT_EQ(ScriptFileText("启动热键(空格键)"_gbk, "按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk),
            "启动热键(空格键)\r\n按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk);
  // The editor text goes as it is: no line end added after a last line.
  EXPECT_EQ(ScriptFileText("S", "按键(Q)"_gbk), "S\r\n按键(Q)"_gbk);
}

TEST(ScriptFile, Loads) {
  const std::string S = "启动热键(Q)"_gbk, K = "按键(Q)"_gbk, D = "延时(50)"_gbk;
  struct Case {
    std::string name;
    std::string file;
    std::string startLine, editor;
    std::string text;  // LastLoadedScriptText; the file itself when empty here
  } cases[] = {
      {"saved", S + "\r\n" + K + "\r\n" + D + "\r\n", S, K + "\r\n" + D, ""},
      {"two empty boxes", "\r\n", "", "", ""},
      {"empty file", "", "", "", ""},
      // Both occurrences go; the line end of the second stays as an empty
      // first line, since a blank line is removed only between two line ends.
      {"repeated first line", K + "\r\n" + K + "\r\n" + D + "\r\n", K, "\r\n" + D, ""},
      {"repeated in other case", "a(b)\r\nA(B)\r\nx\r\n", "a(b)", "\r\nx", ""},
      {"repeated inside a line", K + "\r\n" + D + K + "\r\n", K, D, ""},
      {"blank and whitespace lines", S + "\r\n" + K + "\r\n  \r\n\r\n" + D + "\r\n", S, K + "\r\n" + D, ""},
      {"empty line after the start line", S + "\r\n\r\n" + K + "\r\n", S, "\r\n" + K, ""},
      {"LF only", S + "\n" + K + "\n", S + "\n" + K + "\n", "", ""},
      {"no line end", S, S, "", ""},
      {"zero byte", S + "\r\n" + K + std::string(1, '\0') + D + "\r\n", S, K, S + "\r\n" + K},
      // Not GBK: a lead byte takes the CR after it, so the first line end
      // found is the next one.
      {"not GBK", "\xB0\r\n" + K + "\r\n" + D, "\xB0\r\n" + K, D, ""},
  };
  for (const Case& c : cases) {
    const LoadedScript loaded = LoadScriptText(Bytes(c.file));
    EXPECT_EQ(loaded.startLine, c.startLine) << c.name;
    EXPECT_EQ(loaded.editor, c.editor) << c.name;
    EXPECT_EQ(loaded.text, c.text.empty() ? c.file : c.text) << c.name;
  }
  // A save followed by a load gives back the start line and the lines.
  const LoadedScript again = LoadScriptText(Bytes(ScriptFileText(S, K + "\r\n" + D + "\r\n")));
  EXPECT_EQ(again.startLine, S);
  EXPECT_EQ(again.editor, K + "\r\n" + D);
}

}  // namespace
