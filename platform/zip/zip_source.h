// The archive as extraction reads it: bytes in memory, or a file. A file is
// read in two regions that are each read in order: the central directory,
// held in memory whole (within kDirectoryInMemory), and the entries' local
// headers and data, read ahead in a window of their own. A directory walk
// that stops at each entry's local header then costs no reading over again.
#pragma once
#include <unzip.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/zip/zip_files.h"

namespace zip {

class Source {
 public:
  // A central directory up to this size is read into memory at once (a
  // record is 46 bytes and its name: about half a million entries); a larger
  // one is read through a window of its own.
  static constexpr size_t kDirectoryInMemory = 32u << 20;

  explicit Source(std::span<const uint8_t> bytes);
  explicit Source(files::Reader& file);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  uint64_t Size() const { return size_; }
  bool IsFile() const { return file_ != nullptr; }

  // Nothing but an end record that counts no entries (and its comment).
  bool IsEmptyArchive();

  // How far a read outside the directory reads ahead: little while the local
  // headers are visited one by one, the whole window while data is read.
  void ReadAheadForHeaders(bool headers) { headers_ = headers; }

  // Up to `size` bytes at `at`, fewer only at the end of the archive or on a
  // read error.
  size_t ReadAt(uint64_t at, uint8_t* to, size_t size);

  // The bytes at `at` where they can be had without a copy (an archive in
  // memory); empty otherwise.
  std::span<const uint8_t> InMemory(uint64_t at, size_t size) const;

  bool Failed() const { return error_; }

  // The functions through which minizip reads it.
  zlib_filefunc64_def Functions();

 private:
  struct Window {
    std::vector<uint8_t> bytes;
    uint64_t start = 0;
    size_t length = 0;
    bool Holds(uint64_t at) const { return at >= start && at - start < length; }
  };

  static voidpf ZCALLBACK Open(voidpf self, const void*, int);
  static uLong ZCALLBACK Read(voidpf, voidpf self, void* to, uLong size);
  static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong);
  static ZPOS64_T ZCALLBACK Tell(voidpf, voidpf self);
  static long ZCALLBACK Seek(voidpf, voidpf self, ZPOS64_T offset, int origin);
  static int ZCALLBACK Close(voidpf, voidpf);
  static int ZCALLBACK Error(voidpf, voidpf self);

  void FindDirectory();
  size_t Some(uint64_t at, uint8_t* to, size_t size);
  size_t Fill(Window& window, uint64_t at, size_t size);

  std::span<const uint8_t> bytes_;
  files::Reader* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  bool error_ = false;
  bool headers_ = false;
  uint64_t directoryStart_ = 0, directoryEnd_ = 0;  // empty: not known
  Window directory_;
  Window data_;
};

}  // namespace zip
