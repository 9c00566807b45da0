// Extraction of every entry of a ZIP archive into a folder, over minizip's
// unzip interface and zlib. No Win32 here: the file side is zip_files.h, so
// the same code runs natively (tests under sanitizers, the benchmark, a fuzz
// target) and in the program.
//
// What callers rely on:
// - every entry is written into the folder under its entry name, folders of
//   the name made as needed; an existing file is replaced, also a read-only
//   one; the new file gets the entry's date and time;
// - the folder is made when it does not exist;
// - results: 1 when every entry was written (an archive of no entries
//   included), -1 when the archive file does not exist, 0 when the folder
//   cannot be made, the file is not a ZIP archive, or an entry cannot be
//   written; extraction then stops at that entry, and entries written before
//   it stay;
// - every call keeps its state to itself, so threads may extract at once
//   (into different folders: on Windows, two calls replacing the same file at
//   the same moment can find it in use, and one of them stops there).
//
// Each file is replaced whole: its content goes to a new file beside it that
// takes its place only when the entry has been inflated and its size and CRC
// checked, so a damaged entry or a full disk never leaves a half-written
// texture, and the old file stays.
//
// Before anything is written, every entry is looked at, and an archive with
// an entry that could not be written anyway writes nothing at all, so the
// game folder is never left half changed for a reason known in advance:
// - a name that would leave the folder, or that Windows cannot hold (see
//   zip_names.h); a name flagged as UTF-8 (general-purpose bit 11) is read as
//   UTF-8 and taken into GBK, and one with a character GBK lacks is refused;
// - an encrypted entry, or a compression other than store and deflate;
// - an entry whose local header or data is not where the directory says, or
//   whose bytes overlap another entry's (many directory records over one
//   stream are a known form of archive bomb);
// - entries that would write more than kMaxTotalSize in all (their declared
//   sizes); while inflating, an entry that inflates to more than its
//   declared size stops there, and its partial file goes;
// - a file and a folder of one name (names compare as Windows compares them,
//   without regard to case), within the archive or with what is on disk; a
//   file someone holds open. Two files of one name are written in archive
//   order: the later one stays.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/zip/zip_outcome.h"

namespace zip {

Outcome ExtractFile(std::string_view zipPath, std::string_view folder);
// The same for an archive held in memory.
Outcome ExtractBytes(std::span<const uint8_t> zip, std::string_view folder);

}  // namespace zip
