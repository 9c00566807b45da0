#include "script/script_file.h"

#include <algorithm>

#include "script/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The page's add-line rows, in the order of AddLineRowIndex.
constexpr AddLineRow kAddLineRows[] = {
    {"启动热键"_gbk, "", true},
    {"按键"_gbk, kLineEnd, false},
    {"鼠标"_gbk, kLineEnd, false},
    {"延时"_gbk, kLineEnd, false},
};
static_assert(std::size(kAddLineRows) == kAddLineRowCount);

std::string lastSaved;
std::string lastLoaded;

}  // namespace

std::span<const AddLineRow> AddLineRows() { return kAddLineRows; }

std::string AddedLineText(const AddLineRow& row, std::string_view source) {
  std::string line;
  line.reserve(row.word.size() + source.size() + 2 + row.lineEnd.size());
  line.append(row.word).append("(").append(source).append(")").append(row.lineEnd);
  return line;
}

std::size_t CountLines(std::string_view text) {
  // Counted, not cut: the editor may hold a text of any size.
  TextParts parts(text, kLineEnd);
  std::string_view part;
  std::size_t count = 0;
  while (parts.Next(part)) ++count;
  return count;
}

std::string RemoveLine(std::string_view text, std::size_t n) {
  std::string withEnd;
  if (FindText(text, kLineEnd) == kTextNotFound) {
    withEnd.reserve(text.size() + kLineEnd.size());
    withEnd.append(text).append(kLineEnd);
    text = withEnd;
  }
  // The lines are cut where CountLines cuts them. The run time's split steps
  // over a byte 0x80 together with the byte after it, CountLines does not
  // (0x80 is a character of its own in code page 936): with that split a
  // line ending in 0x80 hid its CR LF, the count ran past the lines, and the
  // delete button removed nothing. The empty text after a final CR LF is no
  // line, as in the run time's split. The lines are joined as they are cut,
  // so that a long text costs no list of copies.
  std::string joined;
  TextParts parts(text, kLineEnd);
  std::string_view line;
  std::size_t number = 0;
  bool first = true;
  while (parts.Next(line)) {
    if (parts.AtEnd() && line.empty()) break;
    if (++number == n) continue;
    if (!first) joined += kLineEnd;
    joined += line;
    first = false;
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
