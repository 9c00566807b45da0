#include "script/text_routines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/com_apartment.h"
#include "script/regex_object.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

inline unsigned char Byte(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// FindText's idea of a character: a byte from 0x81 up starts a two-byte one.
inline std::size_t FindCharLength(unsigned char b) { return b >= 0x81 ? 2 : 1; }

// The byte stepping of the run time's replace and split: a byte 0x80-0xFF
// goes together with the byte after it.
inline std::size_t RuntimeCharLength(unsigned char b) { return b >= 0x80 ? 2 : 1; }

// Whether `offset` starts a character, as FindText counts them walking from
// the text's first byte, given `known`, a character start at or before it.
// A byte below 0x81 always ends a character (it is one, or the second byte
// of one), so only the run of bytes from 0x81 up right before `offset`
// matters: each of them starts a two-byte character, and `offset` starts one
// when the run is even. Looking back instead of walking forward keeps a
// search through a long text at the speed of its byte search.
bool StartsCharacter(std::string_view text, std::size_t offset, std::size_t known) {
  std::size_t p = offset;
  while (p > known && Byte(text, p - 1) >= 0x81) --p;
  return (offset - p) % 2 == 0;
}

// The first offset at or after `from` where the bytes of `part` (not empty,
// not longer than the text) stand, or npos. The first byte is looked for
// with memchr: the library's search of a view goes byte by byte, which a
// loaded file of gigabytes feels.
std::size_t FindBytes(std::string_view text, std::string_view part, std::size_t from) {
  const std::size_t last = text.size() - part.size();
  while (from <= last) {
    const void* hit = std::memchr(text.data() + from, part[0], last - from + 1);
    if (!hit) return std::string_view::npos;
    from = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (std::memcmp(text.data() + from + 1, part.data() + 1, part.size() - 1) == 0) return from;
    ++from;
  }
  return std::string_view::npos;
}

// FindText with a known character start at or before the first candidate,
// so that repeated searches (SplitText) look at each byte a bounded number
// of times in all. The result is the same as walking from the text's first
// byte.
std::size_t FindTextFrom(std::string_view text, std::string_view part, std::size_t start, bool ignoreCase,
                         std::size_t& boundary) {
  if (text.empty() || part.empty()) return kTextNotFound;
  const std::size_t s = start < 1 ? 0 : start - 1;
  if (s > text.size() || part.size() > text.size() - s) return kTextNotFound;
  const std::size_t last = text.size() - part.size();
  if (boundary > s) boundary = 0;  // a hint past the start is of no use
  for (std::size_t offset = s; offset <= last; ++offset) {
    if (!ignoreCase) {
      offset = FindBytes(text, part, offset);
      if (offset == std::string_view::npos || offset > last) return kTextNotFound;
    } else {
      std::size_t i = 0;
      while (i < part.size() && FoldCaseForFind(Byte(text, offset + i), Byte(part, i), true)) ++i;
      if (i < part.size()) continue;
    }
    const bool starts = StartsCharacter(text, offset, boundary);
    // Otherwise the byte before is a lead byte, and the character after it
    // starts one further on.
    boundary = starts ? offset : offset + 1;
    if (!starts) continue;  // inside a double-byte character
    if (ignoreCase) {
      // Second bytes of the part's double-byte characters match only exactly.
      bool exact = true;
      for (std::size_t i = 0; i < part.size(); i += FindCharLength(Byte(part, i))) {
        if (Byte(part, i) >= 0x81 && i + 1 < part.size() && part[i + 1] != text[offset + i + 1]) {
          exact = false;
          break;
        }
      }
      if (!exact) continue;
    }
    return offset + 1;
  }
  return kTextNotFound;
}

// A copy of a buffer of AllocTextBuffer, which is a zero-terminated text:
// the copy ends at its first zero byte.
std::string BufferText(const HeapTextBuffer& buffer, std::size_t n) {
  const void* zero = std::memchr(buffer.get(), 0, n);
  return std::string(buffer.get(), zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - buffer.get()) : n);
}

inline bool ReplaceBytesEqual(unsigned char a, unsigned char b, bool caseSensitive) {
  if (a == b) return true;
  if (caseSensitive) return false;
  auto lower = [](unsigned char c) -> unsigned char {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
  };
  auto isLetter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return isLetter(a) && isLetter(b) && lower(a) == lower(b);
}

// One step of ReplaceMany: the run time's replace of one pair. The bytes
// between matches are copied a stretch at a time.
std::string ReplaceOne(std::string_view text, const ReplacePair& pair, std::size_t from,
                       std::optional<std::size_t> count, bool caseSensitive) {
  std::string out;
  out.reserve(text.size());
  const std::string_view find = pair.find;
  std::size_t remaining = (count && *count >= 1) ? *count : 0;  // 0: no limit
  const bool limited = remaining > 0;
  std::size_t copied = 0;  // text before this is in `out`
  std::size_t p = from;
  while (p < text.size() && !(limited && remaining == 0)) {
    if (find.size() <= text.size() - p) {
      std::size_t i = 0;
      while (i < find.size() && ReplaceBytesEqual(Byte(text, p + i), Byte(find, i), caseSensitive)) ++i;
      if (i == find.size()) {
        out.append(text.substr(copied, p - copied)).append(pair.replacement);
        p += find.size();
        copied = p;
        if (limited) --remaining;
        continue;
      }
    }
    p += RuntimeCharLength(Byte(text, p));
  }
  out.append(text.substr(std::min(copied, text.size())));
  return out;
}

}  // namespace

bool TextParts::Next(std::string_view& part) {
  if (done_) return false;
  const std::size_t pos = FindTextFrom(text_, delimiter_, start_ + 1, false, boundary_);
  if (pos == kTextNotFound) {
    part = text_.substr(std::min(start_, text_.size()));  // the rest, even when empty
    done_ = true;
    return true;
  }
  part = text_.substr(start_, pos - 1 - start_);
  start_ = pos - 1 + delimiter_.size();
  return true;
}

std::string NthLine(std::string_view text, std::size_t n) {
  if (n < 1) return {};
  // Only line n is copied: a loaded file may hold a great many lines.
  TextParts parts(text, kLineEnd);
  std::string_view part;
  for (std::size_t k = 1; parts.Next(part); ++k) {
    if (k == n) return MidText(text, static_cast<std::size_t>(part.data() - text.data()) + 1, part.size());
  }
  return {};
}

std::size_t SplitText(std::vector<std::string>& parts, std::string_view text, std::string_view delimiter,
                      std::size_t maximum) {
  std::vector<std::string> list;
  TextParts cut(text, delimiter);
  std::string_view part;
  std::size_t count = 0;
  while (cut.Next(part)) {
    const std::size_t start = static_cast<std::size_t>(part.data() - text.data()) + 1;
    if (cut.AtEnd()) {
      list.push_back(RightText(text, text.size() - start + 1));
      break;
    }
    list.push_back(MidText(text, start, part.size()));
    if (maximum > 0 && ++count == maximum) break;  // the rest of the text is dropped
  }
  parts = std::move(list);
  return parts.size();
}

std::size_t FindText(std::string_view text, std::string_view part, std::size_t start, bool ignoreCase) {
  std::size_t boundary = 0;
  return FindTextFrom(text, part, start, ignoreCase, boundary);
}

bool FoldCaseForFind(unsigned char textByte, unsigned char partByte, bool ignoreCase) {
  if (textByte == partByte) return true;
  if (!ignoreCase || textByte >= 0x80) return false;
  const unsigned char folded = textByte ^ 0x20;
  return folded == partByte && ((folded >= 'A' && folded <= 'Z') || (folded >= 'a' && folded <= 'z'));
}

std::string MidText(std::string_view text, std::size_t start, std::size_t length) {
  const std::size_t size = text.size();
  if (start < 1 || start > size) return {};
  if (length > size - start + 1) length = size - start + 1;
  if (length < 1) return {};
  HeapTextBuffer buffer = AllocTextBuffer(length);
  if (!buffer) return {};
  MoveBytes(buffer.get(), text.data() + start - 1, length);
  return BufferText(buffer, length);
}

std::string RightText(std::string_view text, std::size_t n) {
  const std::size_t size = text.size();
  if (n < 1) return {};
  if (n > size) return std::string(text);
  HeapTextBuffer buffer = AllocTextBuffer(n);
  if (!buffer) return {};
  MoveBytes(buffer.get(), text.data() + (size - n), n);
  return BufferText(buffer, n);
}

HeapTextBuffer AllocTextBuffer(std::size_t n) {
  // n + 1 must not wrap round to a small block.
  if (n < 1 || n >= static_cast<std::size_t>(PTRDIFF_MAX)) return nullptr;
  HeapTextBuffer buffer(static_cast<char*>(ProcessHeapAlloc(n + 1)));
  if (buffer) buffer[n] = '\0';
  return buffer;
}

void MoveBytes(void* destination, const void* source, std::size_t n) {
  if (n < 1 || destination == source) return;
  std::memmove(destination, source, n);  // overlapping ranges in either direction
}

char* TextAddress(std::string& text) { return text.data(); }
const char* TextAddress(const std::string& text) { return text.data(); }

std::string ReplaceMany(std::string_view text, std::initializer_list<ReplacePair> pairs,
                        const ReplaceOptions& options) {
  std::string result(text);
  const std::size_t from = options.start < 1 ? 0 : options.start - 1;
  int used = 0;
  for (const ReplacePair& pair : pairs) {
    if (++used > 5) break;
    if (pair.find.empty() || from >= result.size()) continue;
    result = ReplaceOne(result, pair, from, options.count, options.caseSensitive);
  }
  return result;
}

std::string RemoveBlankLines(std::string& text, bool manageCom) {
  RegexObject regex;
  const bool comStarted = manageCom && ComInit();
  if (text.starts_with(kLineEnd)) text.erase(0, 2);
  if (text.ends_with(kLineEnd)) text.erase(text.size() - 2);
  // The pattern is for the regular-expression engine: a LF, the longest run
  // of white space, a CR.
  // A work limit may stop the search part-way: the blank lines found until
  // then go all the same, as the interpreter runs the calls found until then.
  regex.FindMatches("\\n\\s*\\r", text);
  std::string result = regex.MatchCount() > 0 ? regex.ReplaceMatches("") : text;
  if (manageCom) ComUninit(comStarted);
  return result;
}
