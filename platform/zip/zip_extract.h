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
// Before anything is written, every entry is looked at: an archive with an
// entry that could not be written anyway (a name that would leave the folder,
// an encrypted entry, a compression other than store and deflate, a folder
// where the file goes, a file someone holds open) writes nothing, so the game
// folder is never left half changed for a reason known in advance.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zip {

enum class Failure {
  kNone,
  kNoArchive,    // -1: no such archive file
  kNotZip,       // cannot be opened or read as a ZIP archive
  kFolder,       // the target folder (or one an entry names) cannot be made
  kUnsafeName,   // an entry's name would leave the folder
  kUnsupported,  // an encrypted entry, or a compression other than store and deflate
  kHeldOpen,     // the file an entry replaces is held open by someone else
  kDamaged,      // an entry's data is truncated, does not inflate, or fails its CRC
  kWrite,        // an entry's file could not be written or put in place
};

struct Outcome {
  int result = 0;  // 1, -1 or 0, as above
  Failure failure = Failure::kNone;
  std::string entry;  // GBK name of the entry extraction stopped at; empty when the archive or folder was at fault
  int written = 0;    // entries written
};

Outcome ExtractFile(std::string_view zipPath, std::string_view folder);
// The same for an archive held in memory.
Outcome ExtractBytes(std::span<const uint8_t> zip, std::string_view folder);

}  // namespace zip
