// The file side of ZIP extraction: the only part of it that differs between
// Windows and the host. On Windows it is the run time's (GBK paths opened
// through the wide functions, read-only targets, sharing); the host build,
// which runs the extraction natively under sanitizers and in the benchmark,
// takes the GBK path bytes as they are.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zip::files {

// Between a folder and the name below it.
extern const char kSeparator;

// An archive opened for reading.
class Reader {
 public:
  virtual ~Reader() = default;
  virtual uint64_t Size() const = 0;
  // Up to `to.size()` bytes from `offset`: how many were read, -1 on an error.
  virtual int64_t ReadAt(uint64_t offset, std::span<uint8_t> to) = 0;
};
// Null when it cannot be opened; `missing` tells whether no such file exists.
std::unique_ptr<Reader> OpenReader(std::string_view path, bool* missing);

enum class Target {
  kAbsent,
  kFile,
  kFolder,
  kHeldOpen,  // a file someone holds open and will not let be replaced
};
Target Inspect(std::string_view path);

// The folder and the missing ones above it; whether it is a folder afterwards.
bool MakeFolders(std::string_view path);

// An entry's date and time, local time as ZIP keeps it.
struct Timestamp {
  int year, month, day, hour, minute, second;  // month and day from 1
};

// A new file that takes the place of `path` (a read-only one included) when
// it is complete; dropped without Commit, it leaves no trace and the old file
// as it was.
class Replacement {
 public:
  virtual ~Replacement() = default;
  virtual bool Write(std::span<const uint8_t> bytes) = 0;
  virtual bool Commit(const Timestamp& time) = 0;
};
// Null when the new file cannot be made.
std::unique_ptr<Replacement> BeginReplacement(std::string_view path);

}  // namespace zip::files
