#include "input/script_file.h"

#include <algorithm>
#include <vector>

#include "input/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The page's add-line rows, as its layout places them.
constexpr AddLineRow kAddLineRows[] = {
    {"按钮EX8"_gbk, "编辑框EX2"_gbk, kStartLineBox, "启动热键"_gbk, "", true},
    {"按钮EX9"_gbk, "编辑框EX3"_gbk, kEditorBox, "按键"_gbk, kLineEnd, false},
    {"按钮EX10"_gbk, "编辑框EX5"_gbk, kEditorBox, "鼠标"_gbk, kLineEnd, false},
    {"按钮EX11"_gbk, "编辑框EX4"_gbk, kEditorBox, "延时"_gbk, kLineEnd, false},
};

std::string lastSaved;
std::string lastLoaded;

}  // namespace

std::span<const AddLineRow> AddLineRows() { return kAddLineRows; }

const AddLineRow* AddLineRowOf(std::string_view button) {
  for (const AddLineRow& row : kAddLineRows) {
    if (row.button == button) return &row;
  }
  return nullptr;
}

std::string AddedLineText(const AddLineRow& row, std::string_view source) {
  std::string line;
  line.reserve(row.word.size() + source.size() + 2 + row.lineEnd.size());
  line.append(row.word).append("(").append(source).append(")").append(row.lineEnd);
  return line;
}

int CountLines(std::string_view text) {
  std::vector<std::string> parts;
  return SplitText(parts, text, kLineEnd);
}

std::string RemoveLine(std::string_view text, int n) {
  std::string t(text);
  if (FindText(t, kLineEnd) == -1) t += kLineEnd;
  // The lines are cut where CountLines cuts them. The run time's split steps
  // over a byte 0x80 together with the byte after it, CountLines does not
  // (0x80 is a character of its own in code page 936): with that split a
  // line ending in 0x80 hid its CR LF, the count ran past the lines, and the
  // delete button removed nothing. The empty text after a final CR LF is no
  // line, as in the run time's split.
  std::vector<std::string> lines;
  SplitText(lines, t, kLineEnd);
  if (lines.back().empty()) lines.pop_back();
  if (n >= 1 && static_cast<std::size_t>(n) <= lines.size()) lines.erase(lines.begin() + (n - 1));
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += kLineEnd;
    joined += lines[i];
  }
  return joined;
}

std::string WithoutLastLine(std::string_view editorText) {
  // CountLines counts the empty part after a final CR LF and the split does
  // not, so for such a text the "last line" is that empty part and only the
  // final CR LF goes.
  return RemoveLine(editorText, CountLines(editorText));
}

std::string ScriptFileText(std::string_view startLine, std::string_view editorText) {
  std::string text;
  text.reserve(startLine.size() + kLineEnd.size() + editorText.size());
  text.append(startLine).append(kLineEnd).append(editorText);
  return text;
}

LoadedScript LoadScriptText(std::span<const uint8_t> bytes) {
  LoadedScript loaded;
  const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  loaded.text.assign(bytes.begin(), zero);
  loaded.startLine = NthLine(loaded.text, 1);
  // Only the first pair of the replace is used; an empty first line is an
  // empty find, which leaves the text as it is.
  std::string rest = ReplaceMany(loaded.text, {{loaded.startLine, ""}});
  loaded.editor = RemoveBlankLines(rest);
  return loaded;
}

std::string& LastSavedScriptText() { return lastSaved; }
std::string& LastLoadedScriptText() { return lastLoaded; }
void ReleaseLastSavedScriptText() { std::string().swap(lastSaved); }
void ReleaseLastLoadedScriptText() { std::string().swap(lastLoaded); }
