#include "input/text_routines.h"

#include <cstring>

#include "input/regex_object.h"
#include "platform/com_apartment.h"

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

// FindText with a known character boundary at or before the first
// candidate, so that repeated searches (SplitText) walk the text once in all
// instead of once per search. The result is the same as walking from the
// text's first byte.
int FindTextFrom(std::string_view text, std::string_view part, int start, bool ignoreCase,
                 std::size_t& boundary) {
  if (text.empty() || part.empty()) return -1;
  std::size_t s = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (s > text.size() || part.size() > text.size() - s) return -1;
  const std::size_t last = text.size() - part.size();
  if (boundary > s) boundary = 0;  // a hint past the start is of no use
  for (std::size_t offset = s; offset <= last; ++offset) {
    if (!ignoreCase) {
      offset = text.find(part, offset);
      if (offset == std::string_view::npos || offset > last) return -1;
    } else {
      std::size_t i = 0;
      while (i < part.size() && FoldCaseForFind(Byte(text, offset + i), Byte(part, i), true)) ++i;
      if (i < part.size()) continue;
    }
    while (boundary < offset) boundary += FindCharLength(Byte(text, boundary));
    if (boundary != offset) continue;  // inside a double-byte character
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
    return static_cast<int>(offset) + 1;
  }
  return -1;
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

// One step of ReplaceMany: the run time's replace of one pair.
std::string ReplaceOne(std::string_view text, const ReplacePair& pair, std::size_t from,
                       std::optional<int> count, bool caseSensitive) {
  std::string out;
  out.reserve(text.size());
  out.append(text.substr(0, from));
  const std::string_view find = pair.find;
  long remaining = (count && *count >= 1) ? *count : -1;
  std::size_t p = from;
  while (p < text.size()) {
    if (remaining == 0) {
      out.append(text.substr(p));
      break;
    }
    if (find.size() <= text.size() - p) {
      std::size_t i = 0;
      while (i < find.size() && ReplaceBytesEqual(Byte(text, p + i), Byte(find, i), caseSensitive)) ++i;
      if (i == find.size()) {
        out.append(pair.replacement);
        p += find.size();
        if (remaining > 0) --remaining;
        continue;
      }
    }
    const std::size_t step = std::min(RuntimeCharLength(Byte(text, p)), text.size() - p);
    out.append(text.substr(p, step));
    p += step;
  }
  return out;
}

}  // namespace

std::string NthLine(std::string_view text, int n) {
  if (n < 1) return {};
  std::vector<std::string> parts;
  const int count = SplitText(parts, text, kLineEnd);
  return count >= n ? parts[static_cast<std::size_t>(n) - 1] : std::string();
}

int SplitText(std::vector<std::string>& parts, std::string_view text, std::string_view delimiter,
              int maximum) {
  std::vector<std::string> list;
  const int d = static_cast<int>(delimiter.size());
  const int length = static_cast<int>(text.size());
  int start = 1;
  int count = 0;
  std::size_t boundary = 0;
  for (;;) {
    const int pos = FindTextFrom(text, delimiter, start, false, boundary);
    if (pos == -1) break;
    ++count;
    list.push_back(MidText(text, start, pos - start));
    if (maximum > 0 && count == maximum) {
      parts = std::move(list);
      return count;
    }
    start = pos + d;
  }
  list.push_back(RightText(text, length - start + 1));  // the rest, even when empty
  parts = std::move(list);
  return count + 1;
}

int FindText(std::string_view text, std::string_view part, int start, bool ignoreCase) {
  std::size_t boundary = 0;
  return FindTextFrom(text, part, start, ignoreCase, boundary);
}

bool FoldCaseForFind(unsigned char textByte, unsigned char partByte, bool ignoreCase) {
  if (textByte == partByte) return true;
  if (!ignoreCase || textByte >= 0x80) return false;
  const unsigned char folded = textByte ^ 0x20;
  return folded == partByte && ((folded >= 'A' && folded <= 'Z') || (folded >= 'a' && folded <= 'z'));
}

std::string MidText(std::string_view text, int start, int length) {
  const int size = static_cast<int>(text.size());
  if (start < 1 || start > size) return {};
  if (length > size - start + 1) length = size - start + 1;
  if (length < 1) return {};
  HeapTextBuffer buffer = AllocTextBuffer(length);
  if (!buffer) return {};
  MoveBytes(buffer.get(), text.data() + start - 1, length);
  return std::string(buffer.get(), static_cast<std::size_t>(TextByteLength(buffer.get())));
}

std::string RightText(std::string_view text, int n) {
  const int size = static_cast<int>(text.size());
  if (n < 1) return {};
  if (n > size) return std::string(text);
  HeapTextBuffer buffer = AllocTextBuffer(n);
  if (!buffer) return {};
  MoveBytes(buffer.get(), text.data() + (size - n), n);
  return std::string(buffer.get(), static_cast<std::size_t>(TextByteLength(buffer.get())));
}

HeapTextBuffer AllocTextBuffer(int n) {
  if (n < 1) return nullptr;
  HeapTextBuffer buffer(static_cast<char*>(ProcessHeapAlloc(static_cast<std::size_t>(n) + 1)));
  if (buffer) buffer[static_cast<std::size_t>(n)] = '\0';
  return buffer;
}

void MoveBytes(void* destination, const void* source, int n) {
  if (n < 1 || destination == source) return;
  auto* d = static_cast<unsigned char*>(destination);
  const auto* s = static_cast<const unsigned char*>(source);
  if (d > s && d - s < n) {
    // The destination overlaps the end of the source: copy from the back.
    for (int i = n - 1; i >= 0; --i) d[i] = s[i];
    return;
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, s + i, 4);  // read all four before writing any
    std::memcpy(d + i, &word, 4);
  }
  for (; i < n; ++i) d[i] = s[i];
}

char* TextAddress(std::string& text) { return text.data(); }
const char* TextAddress(const std::string& text) { return text.data(); }

std::string ReplaceMany(std::string_view text, std::initializer_list<ReplacePair> pairs,
                        const ReplaceOptions& options) {
  std::string result(text);
  const std::size_t from = options.start < 1 ? 0 : static_cast<std::size_t>(options.start) - 1;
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
  std::string result = regex.FindMatches("\\n\\s*\\r", text) ? regex.ReplaceMatches("") : text;
  if (manageCom) ComUninit(comStarted);
  return result;
}
