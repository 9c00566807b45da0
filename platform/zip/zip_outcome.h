// What an extraction ends with: its result, why it stopped and where. Shared
// by the check before writing (zip_plan.h) and the extraction itself
// (zip_extract.h, which says what each failure means to callers).
#pragma once
#include <cstdint>
#include <string>

namespace zip {

enum class Failure {
  kNone,
  kNoArchive,    // -1: no such archive file
  kNotZip,       // cannot be opened or read as a ZIP archive
  kFolder,       // the target folder (or one an entry names) cannot be made: a file is where it goes
  kUnsafeName,   // an entry's name would leave the folder
  kBadName,      // an entry's name is one Windows cannot hold, or has a character GBK lacks
  kUnsupported,  // an encrypted entry, or a compression other than store and deflate
  kHeldOpen,     // the file an entry replaces is held open by someone else
  kDamaged,      // an entry's data is truncated, overlaps another's, does not inflate to its size, or fails its CRC
  kTooLarge,     // the entries would write more than kMaxTotalSize
  kWrite,        // an entry's file could not be written or put in place: a folder is where it goes
};

// The most that one archive may write, by its entries' declared sizes: 1 GiB.
// The packs the program carries hold a few megabytes; this leaves room for
// any texture pack many times over, and stops a small archive from filling
// the disk.
constexpr uint64_t kMaxTotalSize = uint64_t{1} << 30;

struct Outcome {
  int result = 0;  // 1, -1 or 0, as above
  Failure failure = Failure::kNone;
  std::string entry;  // GBK name of the entry extraction stopped at; empty when the archive or folder was at fault
  int written = 0;    // entries written
};

// An outcome that stopped, with the result the failure gives.
Outcome Stop(Failure failure, std::string entry = {}, int written = 0);

}  // namespace zip
