#include "platform/zip/zip_extract.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/gbk_scan.h"
#include "platform/zip/zip_files.h"
#include "platform/zip/zip_names.h"

namespace zip {
namespace {

// Inflated data is written in pieces of this size, and archive files are read
// ahead in windows of it: a few large writes and reads per texture instead of
// the thousands of 16 KB ones minizip would make on its own. A smaller
// archive, or one whose largest entry is smaller, gets buffers of its own
// size (from 64 KB): a pack of small textures needs no two megabytes.
constexpr size_t kBufferSize = 1u << 20;
constexpr size_t kSmallestBuffer = 64u << 10;

size_t BufferSizeFor(uint64_t bytes) {
  return static_cast<size_t>(std::clamp<uint64_t>(bytes, kSmallestBuffer, kBufferSize));
}

// The archive as minizip reads it: memory, or a file read ahead in windows.
class Source {
 public:
  explicit Source(std::span<const uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
  explicit Source(files::Reader& file) : file_(&file), size_(file.Size()), window_(BufferSizeFor(size_)) {}

  // Nothing but an end record that counts no entries (and its comment).
  bool IsEmptyArchive() {
    uint8_t end[22];
    if (size_ < sizeof end || ReadAt(0, end, sizeof end) != sizeof end) return false;
    auto at16 = [&](int i) { return static_cast<unsigned>(end[i] | (end[i + 1] << 8)); };
    return end[0] == 'P' && end[1] == 'K' && end[2] == 5 && end[3] == 6 && at16(8) == 0 && at16(10) == 0 &&
           size_ == sizeof end + at16(20);
  }

  zlib_filefunc64_def Functions() {
    return zlib_filefunc64_def{Open, Read, Write, Tell, Seek, Close, Error, this};
  }

 private:
  static voidpf ZCALLBACK Open(voidpf self, const void*, int) { return self; }
  static uLong ZCALLBACK Read(voidpf, voidpf self, void* to, uLong size) {
    return static_cast<Source*>(self)->ReadNext(static_cast<uint8_t*>(to), size);
  }
  static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T ZCALLBACK Tell(voidpf, voidpf self) { return static_cast<Source*>(self)->pos_; }
  static long ZCALLBACK Seek(voidpf, voidpf self, ZPOS64_T offset, int origin) {
    return static_cast<Source*>(self)->SeekTo(offset, origin);
  }
  static int ZCALLBACK Close(voidpf, voidpf) { return 0; }
  static int ZCALLBACK Error(voidpf, voidpf self) { return static_cast<Source*>(self)->error_ ? 1 : 0; }

  long SeekTo(ZPOS64_T offset, int origin) {
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? pos_ : origin == ZLIB_FILEFUNC_SEEK_END ? size_ : 0;
    if (offset > size_ || base > size_ - offset) return -1;
    pos_ = base + offset;
    return 0;
  }

  uLong ReadNext(uint8_t* to, uLong size) {
    size_t done = 0;
    while (done < size && pos_ < size_) {
      const size_t got = ReadAt(pos_, to + done, static_cast<size_t>(size) - done);
      if (got == 0) break;
      pos_ += got;
      done += got;
    }
    return static_cast<uLong>(done);
  }

  // Some bytes at `at` (fewer than asked at the end or on an error).
  size_t ReadAt(uint64_t at, uint8_t* to, size_t size) {
    if (!file_) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(size, size_ - at));
      std::memcpy(to, bytes_.data() + at, n);
      return n;
    }
    if (at < windowStart_ || at >= windowStart_ + windowLength_) {
      if (size >= window_.size()) return Fill(at, std::span<uint8_t>(to, size));  // large: no copy
      windowStart_ = at;
      windowLength_ = Fill(at, window_);
      if (windowLength_ == 0) return 0;
    }
    const size_t n = std::min<size_t>(size, windowStart_ + windowLength_ - at);
    std::memcpy(to, window_.data() + (at - windowStart_), n);
    return n;
  }

  size_t Fill(uint64_t at, std::span<uint8_t> to) {
    const int64_t got = file_->ReadAt(at, to);
    if (got < 0) error_ = true;
    return got > 0 ? static_cast<size_t>(got) : 0;
  }

  std::span<const uint8_t> bytes_;
  files::Reader* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  bool error_ = false;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
};

struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

struct Planned {
  std::string name;
  std::string target;
  std::string parent;  // the folder the entry's file goes into, when below the target folder
  bool folder = false;
  uint64_t size = 0;
  files::Timestamp time{};
  unz64_file_pos pos{};
};

Outcome Stop(Failure failure, std::string entry = {}, int written = 0) {
  return Outcome{failure == Failure::kNoArchive ? -1 : 0, failure, std::move(entry), written};
}

// The folder's path with a separator after it, unless it already ends in one
// (looked for character by character: a double-byte character may end in
// 0x5C).
std::string FolderPrefix(std::string_view folder) {
  std::string prefix(folder);
  const size_t last = std::max(rt::FindLastGbkChar(folder, '\\'), rt::FindLastGbkChar(folder, '/'));
  if (last == std::string_view::npos || last + 1 != folder.size()) prefix += files::kSeparator;
  if (folder.empty()) prefix.clear();
  return prefix;
}

// Every entry looked at before anything is written: where it goes, and
// whether it can go there.
std::optional<Outcome> Plan(unzFile zip, std::string_view folder, std::vector<Planned>& plan) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return Stop(Failure::kNotZip);
  if (global.number_entry == 0) return std::nullopt;
  const std::string prefix = FolderPrefix(folder);
  std::vector<char> name(0x10000);  // a name's length is 16 bits: never cut
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      return Stop(Failure::kNotZip);
    }
    Planned entry;
    entry.name.assign(name.data(), std::min<size_t>(info.size_filename, name.size()));
    std::optional<EntryPath> path = SafeEntryPath(entry.name);
    if (!path) return Stop(Failure::kUnsafeName, entry.name);
    if ((info.flag & 1) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
      return Stop(Failure::kUnsupported, entry.name);
    }
    entry.folder = path->folder;
    std::string below;
    for (size_t i = 0; i < path->parts.size(); ++i) {
      if (i > 0 && i + 1 == path->parts.size() && !entry.folder) entry.parent = prefix + below;
      if (i > 0) below += files::kSeparator;
      below += path->parts[i];
    }
    entry.target = prefix + below;
    switch (files::Inspect(entry.target)) {
      case files::Target::kHeldOpen:
        return Stop(Failure::kHeldOpen, entry.name);
      case files::Target::kFolder:
        if (!entry.folder) return Stop(Failure::kWrite, entry.name);
        break;
      case files::Target::kFile:
        if (entry.folder) return Stop(Failure::kFolder, entry.name);
        break;
      case files::Target::kAbsent:
        break;
    }
    entry.size = info.uncompressed_size;
    const tm_unz& t = info.tmu_date;
    entry.time = {t.tm_year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    if (unzGetFilePos64(zip, &entry.pos) != UNZ_OK) return Stop(Failure::kNotZip);
    plan.push_back(std::move(entry));
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return Stop(Failure::kNotZip);
  return std::nullopt;
}

// One file entry inflated into its replacement, checked, and put in place.
Failure WriteEntry(unzFile zip, const Planned& entry, std::vector<uint8_t>& buffer) {
  if (!entry.parent.empty() && !files::MakeFolders(entry.parent)) return Failure::kFolder;
  if (unzGoToFilePos64(zip, &entry.pos) != UNZ_OK) return Failure::kDamaged;
  std::unique_ptr<files::Replacement> file = files::BeginReplacement(entry.target);
  if (!file) return Failure::kWrite;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return Failure::kDamaged;
  Failure failure = Failure::kNone;
  uint64_t total = 0;
  for (;;) {
    const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) failure = Failure::kDamaged;
    if (got <= 0) break;
    total += static_cast<uint64_t>(got);
    if (!file->Write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got)))) {
      failure = Failure::kWrite;
      break;
    }
  }
  // The CRC is checked here, once the whole entry has been read.
  const int closed = unzCloseCurrentFile(zip);
  if (failure != Failure::kNone) return failure;
  if (closed != UNZ_OK || total != entry.size) return Failure::kDamaged;
  return file->Commit(entry.time) ? Failure::kNone : Failure::kWrite;
}

Outcome Extract(Source& source, std::string_view folder) {
  zlib_filefunc64_def io = source.Functions();
  Archive zip(unzOpen2_64("archive", &io));
  if (!zip) {
    // minizip takes an end record at offset 0 for none found, so it cannot
    // open an archive of no entries; that one is a ZIP archive all the same,
    // and every one of its entries is written once the folder is there.
    if (!source.IsEmptyArchive()) return Stop(Failure::kNotZip);
    return files::MakeFolders(folder) ? Outcome{1, Failure::kNone, {}, 0} : Stop(Failure::kFolder);
  }
  std::vector<Planned> plan;
  if (std::optional<Outcome> refused = Plan(zip.get(), folder, plan)) return *refused;
  if (!files::MakeFolders(folder)) return Stop(Failure::kFolder);
  uint64_t largest = 0;
  for (const Planned& entry : plan) largest = std::max(largest, entry.size);
  std::vector<uint8_t> buffer(BufferSizeFor(largest));
  int written = 0;
  for (const Planned& entry : plan) {
    Failure failure = Failure::kNone;
    if (entry.folder) {
      if (!files::MakeFolders(entry.target)) failure = Failure::kFolder;
    } else {
      failure = WriteEntry(zip.get(), entry, buffer);
    }
    if (failure != Failure::kNone) return Stop(failure, entry.name, written);
    ++written;
  }
  return Outcome{1, Failure::kNone, {}, written};
}

}  // namespace

Outcome ExtractFile(std::string_view zipPath, std::string_view folder) {
  bool missing = false;
  std::unique_ptr<files::Reader> file = files::OpenReader(zipPath, &missing);
  if (!file) return Stop(missing ? Failure::kNoArchive : Failure::kNotZip);
  Source source(*file);
  return Extract(source, folder);
}

Outcome ExtractBytes(std::span<const uint8_t> zip, std::string_view folder) {
  Source source(zip);
  return Extract(source, folder);
}

}  // namespace zip
