// Text routines of the script page: taking a line of a text, splitting at a
// delimiter, finding a sub-text without splitting double-byte characters,
// cutting pieces, replacing sub-texts and removing blank lines.
//
// Texts are GBK byte strings without zero bytes; positions count bytes from 1
// and lengths count bytes, both as size_t, so that a loaded file of any size
// is cut where it should be. Every routine returns a new text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_heap.h"

// What FindText gives when there is no occurrence.
inline constexpr std::size_t kTextNotFound = static_cast<std::size_t>(-1);

// Line n (from 1) of the text, lines being the parts between CR LF; "" when
// n is 0 or the text has fewer lines.
std::string NthLine(std::string_view text, std::size_t n);

// Cuts the text at every delimiter into `parts` (its old content replaced)
// and returns the number of parts. The text after the last delimiter is
// always a part, so a text that ends with the delimiter gives a last empty
// part and the empty text one empty part. With a maximum above 0 the cutting
// stops after that many parts and the rest of the text is dropped. An empty
// delimiter is never found: the whole text is one part.
std::size_t SplitText(std::vector<std::string>& parts, std::string_view text,
                      std::string_view delimiter = ",", std::size_t maximum = 0);

// The parts SplitText cuts a text into, one at a time, as views into the
// text: for callers that want one part or their number, so that a text of
// many lines costs no list of copies.
class TextParts {
 public:
  TextParts(std::string_view text, std::string_view delimiter) : text_(text), delimiter_(delimiter) {}
  // The next part; false after the last one (the rest after the last
  // delimiter, which is always a part, also when empty).
  bool Next(std::string_view& part);
  // Whether the part Next gave last was the rest after the last delimiter.
  bool AtEnd() const { return done_; }

 private:
  std::string_view text_;
  std::string_view delimiter_;
  std::size_t start_ = 0;     // offset of the next part
  std::size_t boundary_ = 0;  // a known character start at or before the next search
  bool done_ = false;
};

// 1-based position of the first occurrence of `part` at or after `start`
// (0 counts as 1) that begins on a character boundary (a byte up to 0x80 is
// one character, a byte from 0x81 up starts a two-byte one), or
// kTextNotFound. With ignoreCase ASCII letters match in either case, except
// on second bytes of double-byte characters of the part, which must match
// exactly.
std::size_t FindText(std::string_view text, std::string_view part, std::size_t start = 1,
                     bool ignoreCase = false);

// The byte comparison of FindText: equal bytes match; with ignoreCase a text
// byte below 0x80 also matches the part byte that is its ASCII letter in the
// other case.
bool FoldCaseForFind(unsigned char textByte, unsigned char partByte, bool ignoreCase);

// At most `length` bytes from `start`; "" when start is 0 or beyond the
// text, or length is 0. No double-byte check.
std::string MidText(std::string_view text, std::size_t start, std::size_t length);

// The last n bytes; the whole text when n exceeds it, "" when n is 0.
std::string RightText(std::string_view text, std::size_t n);

// n + 1 bytes from the process heap with byte n zero; none when n is 0 or the
// heap has no room.
HeapTextBuffer AllocTextBuffer(std::size_t n);

// Copies n bytes; overlapping ranges come out right in either direction.
void MoveBytes(void* destination, const void* source, std::size_t n);

// Address of the text's first byte.
char* TextAddress(std::string& text);
const char* TextAddress(const std::string& text);

// One find/replacement pair of ReplaceMany; an empty find leaves the text as
// it is.
struct ReplacePair {
  std::string_view find;
  std::string_view replacement = {};
};

struct ReplaceOptions {
  // How many occurrences each pair replaces; none (or 0) means all.
  std::optional<std::size_t> count;
  // Where the scan begins (from 1); 0 means 1. The bytes before it are kept
  // as they are.
  std::size_t start = 1;
  // Without it, every byte that is an ASCII letter matches in either case,
  // also the second byte of a double-byte character.
  bool caseSensitive = false;
};

// Applies up to five pairs in order, each to the result of the one before.
// Each step scans left to right from the start position, stepping over a
// byte 0x80-0xFF together with the byte after it, so matches begin only
// where a character begins; matches do not overlap and inserted text is not
// scanned again. Pairs beyond the fifth are ignored.
std::string ReplaceMany(std::string_view text, std::initializer_list<ReplacePair> pairs,
                        const ReplaceOptions& options = {});

// Removes one leading and one trailing CR LF from `text` (the caller's text
// is changed), then returns it without the blank or whitespace-only lines
// that stand between two CR LF line ends (pattern "\n\s*\r" replaced by "").
// With manageCom, COM is started once more around the work. When a work
// limit stops the regular expression part-way, the blank lines found until
// then are removed and the rest of the text stays as it is; when it cannot
// run at all, the trimmed text is returned unchanged.
std::string RemoveBlankLines(std::string& text, bool manageCom = false);
