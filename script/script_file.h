// The custom-combo page's texts: the lines its four add buttons write, the
// delete of the editor's last line, and the script file (ScriptFile) as it is
// saved and loaded. GBK texts; no system call.
//
// A script file is the start line, CR LF, and the editor text unchanged:
// GBK, no byte-order mark, no header, nothing after the editor text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include "platform/gbk_literal.h"

// --- the add-line buttons ----------------------------------------------------

// One row of the page: a button that reads a box and builds a line from its
// text: word + "(" + text + ")" + line end. The start line replaces what its
// box holds; the three command lines are appended to the editor.
struct AddLineRow {
  std::string_view word;
  std::string_view lineEnd;
  bool replacesTarget;
};

// The four rows, top to bottom as the page shows them.
enum AddLineRowIndex : std::size_t { kStartLineRow, kKeyLineRow, kMouseLineRow, kDelayLineRow, kAddLineRowCount };
std::span<const AddLineRow> AddLineRows();
// The text the row inserts for the source box's text (neither trimmed nor
// checked: an empty box gives "按键()").
std::string AddedLineText(const AddLineRow& row, std::string_view source);

// --- the delete button -------------------------------------------------------

// Parts of the text cut at every CR LF by SplitText, the empty part after a
// final CR LF included; the empty text counts 1.
std::size_t CountLines(std::string_view text);
// The text without its line n (from 1), lines cut at CR LF as CountLines
// cuts them, except that a last empty part is no line; a text without CR LF
// is taken as one line. The remaining lines are joined with CR LF, none
// after the last.
std::string RemoveLine(std::string_view text, std::size_t n);
// What one click of the delete button leaves of the editor text:
// "A" CR LF "B" CR LF, then "A" CR LF "B", then "A", then "".
std::string WithoutLastLine(std::string_view editorText);

// --- the script file ---------------------------------------------------------

// The text a save writes: start line + CR LF + editor text.
std::string ScriptFileText(std::string_view startLine, std::string_view editorText);

struct LoadedScript {
  std::string text;       // the file's bytes up to its first zero byte
  std::string startLine;  // its first line, unchanged
  std::string editor;     // the rest: every occurrence of the first line's
                          // text removed (ASCII letters in either case), one
                          // leading and one trailing CR LF dropped, blank and
                          // whitespace-only lines removed
};
// What a load makes of a file's bytes (empty bytes for a file that could not
// be read).
LoadedScript LoadScriptText(std::span<const uint8_t> bytes);

// --- program-wide texts --------------------------------------------------------

// LastSavedScriptText: what the last click of the save button built, whether
// or not it was then written. LastLoadedScriptText: the whole text of the
// file last loaded. UI thread only.
std::string& LastSavedScriptText();
std::string& LastLoadedScriptText();
// Their release at the program's end.
void ReleaseLastSavedScriptText();
void ReleaseLastLoadedScriptText();
