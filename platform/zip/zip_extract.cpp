#include "platform/zip/zip_extract.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/zip/zip_files.h"
#include "platform/zip/zip_plan.h"
#include "platform/zip/zip_source.h"

namespace zip {
namespace {

// Data is inflated, and read from an archive file, in pieces of this size: a
// few large writes per texture instead of thousands of small ones. Archives
// of small entries get buffers of their own size (from 64 KB).
constexpr size_t kBufferSize = 1u << 20;
constexpr size_t kSmallestBuffer = 64u << 10;
// zlib counts its input in 32 bits; an archive in memory is handed over in
// pieces of at most this.
constexpr size_t kLargestPiece = 1u << 30;

size_t BufferSizeFor(uint64_t bytes) {
  return static_cast<size_t>(std::clamp<uint64_t>(bytes, kSmallestBuffer, kBufferSize));
}

struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

struct Inflater {
  z_stream stream{};
  bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

struct Buffers {
  std::vector<uint8_t> in;  // compressed data read from a file
  std::vector<uint8_t> out;
};

// The entry's compressed data, piece by piece, straight from memory or read
// from the file; empty at its end or when it cannot be read.
class EntryData {
 public:
  EntryData(Source& source, const Planned& entry, std::vector<uint8_t>& buffer)
      : source_(source), at_(entry.dataStart), left_(entry.compressedSize), buffer_(buffer) {}
  bool AtEnd() const { return left_ == 0; }
  std::span<const uint8_t> Next() {
    std::span<const uint8_t> piece = source_.InMemory(at_, static_cast<size_t>(std::min<uint64_t>(left_, kLargestPiece)));
    if (piece.empty() && left_ > 0) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(left_, buffer_.size()));
      if (source_.ReadAt(at_, buffer_.data(), want) != want) return {};
      piece = std::span<const uint8_t>(buffer_.data(), want);
    }
    at_ += piece.size();
    left_ -= piece.size();
    return piece;
  }

 private:
  Source& source_;
  uint64_t at_;
  uint64_t left_;
  std::vector<uint8_t>& buffer_;
};

// One file entry inflated (or copied) into its replacement, checked against
// its declared size and CRC, and put in place.
Failure WriteEntry(Source& source, const Planned& entry, Buffers& buffers) {
  std::unique_ptr<files::Replacement> file = files::BeginReplacement(entry.target);
  if (!file) return Failure::kWrite;
  EntryData data(source, entry, buffers.in);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t total = 0;
  auto put = [&](std::span<const uint8_t> bytes) {
    total += bytes.size();
    crc = crc32_z(crc, bytes.data(), bytes.size());
    return file->Write(bytes);
  };
  if (!entry.deflated) {
    while (!data.AtEnd()) {
      const std::span<const uint8_t> piece = data.Next();
      if (piece.empty()) return Failure::kDamaged;
      if (!put(piece)) return Failure::kWrite;
    }
  } else {
    Inflater inflater;
    if (!inflater.ready) return Failure::kWrite;
    z_stream& z = inflater.stream;
    for (int rc = Z_OK; rc != Z_STREAM_END;) {
      if (z.avail_in == 0 && !data.AtEnd()) {
        const std::span<const uint8_t> piece = data.Next();
        if (piece.empty()) return Failure::kDamaged;
        z.next_in = const_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
      }
      z.next_out = buffers.out.data();
      z.avail_out = static_cast<uInt>(buffers.out.size());
      rc = inflate(&z, Z_NO_FLUSH);
      // Z_BUF_ERROR: the data ended before the stream did.
      if (rc != Z_OK && rc != Z_STREAM_END) return rc == Z_MEM_ERROR ? Failure::kWrite : Failure::kDamaged;
      const size_t produced = buffers.out.size() - z.avail_out;
      // More than declared is a lie about the entry, found before it is
      // written.
      if (produced > entry.size - total) return Failure::kDamaged;
      if (produced > 0 && !put(std::span<const uint8_t>(buffers.out.data(), produced))) return Failure::kWrite;
    }
  }
  if (total != entry.size || static_cast<uint32_t>(crc) != entry.crc) return Failure::kDamaged;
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
  if (std::optional<Outcome> refused = Plan(zip.get(), source, folder, plan)) return *refused;
  zip.reset();  // everything else is read straight from the source
  if (!files::MakeFolders(folder)) return Stop(Failure::kFolder);
  source.ReadAheadForHeaders(false);
  uint64_t largest = 0, largestCompressed = 0;
  for (const Planned& entry : plan) {
    if (entry.folder) continue;
    largest = std::max(largest, entry.size);
    largestCompressed = std::max(largestCompressed, entry.compressedSize);
  }
  Buffers buffers;
  buffers.out.resize(BufferSizeFor(largest));
  if (source.IsFile()) buffers.in.resize(BufferSizeFor(largestCompressed));
  // Folders already made by this call: each is made once, not once per file
  // in it.
  std::unordered_set<std::string> made;
  auto makeFolder = [&](const std::string& path) {
    return made.count(path) > 0 || (files::MakeFolders(path) && made.insert(path).second);
  };
  int written = 0;
  for (const Planned& entry : plan) {
    Failure failure = Failure::kNone;
    if (entry.folder) {
      if (!makeFolder(entry.target)) failure = Failure::kFolder;
    } else if (!entry.parent.empty() && !makeFolder(entry.parent)) {
      failure = Failure::kFolder;
    } else {
      failure = WriteEntry(source, entry, buffers);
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
