// Where an entry of a ZIP archive may go. Extraction takes any archive, not
// only the packs the program carries, so an entry's name is outside input
// that decides a path: a name that would put a file anywhere but below the
// target folder is refused.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zip {

struct EntryPath {
  std::vector<std::string> parts;  // GBK, folders first, then the file
  bool folder = false;             // the name ends in a separator: a folder entry
};

// The entry's path below the target folder, or nothing when the name is not
// safe to write there: empty; not well-formed GBK (the system could then read
// a separator where we see none); a control character; ":" anywhere (a drive,
// or a stream of a file); rooted ("\x" or "/x", UNC names included); an empty
// part ("a//b"); a part of only dots and spaces (".." and what Windows trims
// to it, such as ". ." or "..."); a device name (CON, NUL, COM1, LPT1 ...,
// with any extension). "/" and "\" both separate parts, found character by
// character over GBK, since the second byte of a double-byte character may be
// 0x5C.
std::optional<EntryPath> SafeEntryPath(std::string_view name);

}  // namespace zip
