// Where an entry of a ZIP archive may go. Extraction takes any archive, not
// only the packs the program carries, so an entry's name is outside input
// that decides a path: a name that would put a file anywhere but below the
// target folder is refused, and so is one that Windows cannot hold, so that
// the check before writing finds it rather than the write halfway through.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zip {

struct EntryPath {
  std::vector<std::string> parts;  // GBK, folders first, then the file; none for the folder itself ("./")
  bool folder = false;             // the name ends in a separator: a folder entry
};

enum class NameFault {
  kNone,
  kLeaves,      // it would leave the folder or reach a device
  kCannotHold,  // Windows cannot hold it as a file name
};

// The entry's path below the target folder, or nothing when the name is not
// safe to write there. `fault`, when given, says why.
//
// Leaving the folder: empty; not well-formed GBK (the system could then read
// a separator where we see none); ":" anywhere (a drive, or a stream of a
// file); rooted ("\x" or "/x", UNC names included); an empty part ("a//b");
// ".." or a part of only dots and spaces that Windows trims to it (". .",
// "..."); a device name (CON, NUL, COM1, LPT1 ..., with any extension); a
// file entry named "." (the folder itself).
//
// Names Windows cannot hold: a control character (or DEL); one of < > " | ? *;
// a part that ends in a dot or a space (Windows would drop them, and the file
// would land under another name); a part longer than 255 characters.
//
// A part "." is the folder it is in and is passed over ("./x" is "x", as
// bsdtar writes the entries of "."). "/" and "\" both separate parts, found
// character by character over GBK, since the second byte of a double-byte
// character may be 0x5C.
std::optional<EntryPath> SafeEntryPath(std::string_view name, NameFault* fault = nullptr);

// A name stored as UTF-8 (general-purpose flag bit 11) in the GBK that the
// rest of the program speaks; nothing when it is not well-formed UTF-8 or
// holds a character that GBK lacks (which no GBK name could then show).
std::optional<std::string> Utf8NameToGbk(std::string_view utf8);

// A GBK name as Windows compares names: letters in either case are the same
// (ASCII and GBK's full-width Latin, Greek, Cyrillic and Roman numerals).
std::string FoldCase(std::string_view gbk);

}  // namespace zip
