#include "platform/zip/zip_source.h"

#include <algorithm>
#include <cstring>

namespace zip {
namespace {

// Archive files are read ahead in windows of this size (a smaller archive
// gets a window of its own size, from 64 KB): a few large reads instead of
// the thousands of 16 KB ones minizip would make on its own. While the local
// headers are visited one by one, a miss reads only a little ahead, or an
// archive of large entries would read a whole window per header.
constexpr size_t kWindow = 1u << 20;
constexpr size_t kSmallestWindow = 64u << 10;
constexpr size_t kHeaderReadAhead = 64u << 10;

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

}  // namespace

Source::Source(std::span<const uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}

Source::Source(files::Reader& file) : file_(&file), size_(file.Size()) {
  data_.bytes.resize(static_cast<size_t>(std::clamp<uint64_t>(size_, kSmallestWindow, kWindow)));
  FindDirectory();
}

// Where the central directory lies, found as minizip finds it: from the last
// end record in the file's final 64 KB (and its ZIP64 record). The directory
// ends where that record begins, also when something was put before the
// archive. Only reading speed depends on this: the windows hold the file's
// own bytes wherever they are.
void Source::FindDirectory() {
  constexpr size_t kEnd = 22, kLocator = 20, kEnd64 = 56;
  const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(size_, 0xFFFF + kEnd + kLocator));
  std::vector<uint8_t> tail(tailSize);
  const uint64_t tailStart = size_ - tailSize;
  if (tailSize < kEnd || ReadAt(tailStart, tail.data(), tailSize) != tailSize) return;
  for (size_t i = tailSize - kEnd + 1; i-- > 0;) {
    const uint8_t* end = tail.data() + i;
    if (end[0] != 'P' || end[1] != 'K' || end[2] != 5 || end[3] != 6) continue;
    uint64_t endAt = tailStart + i;
    uint64_t length = Le32(end + 12);
    if (i >= kLocator && Le32(end - kLocator) == 0x07064b50) {
      uint8_t end64[kEnd64];
      const uint64_t at = Le64(end - kLocator + 8);
      if (at + kEnd64 <= endAt && ReadAt(at, end64, kEnd64) == kEnd64 && Le32(end64) == 0x06064b50) {
        endAt = at;
        length = Le64(end64 + 40);
      }
    }
    if (length == 0 || length > endAt) return;
    directoryStart_ = endAt - length;
    directoryEnd_ = endAt;
    directory_.bytes.resize(static_cast<size_t>(std::min<uint64_t>(length, kDirectoryInMemory)));
    return;
  }
}

bool Source::IsEmptyArchive() {
  uint8_t end[22];
  if (size_ < sizeof end || ReadAt(0, end, sizeof end) != sizeof end) return false;
  auto at16 = [&](int i) { return static_cast<unsigned>(end[i] | (end[i + 1] << 8)); };
  return end[0] == 'P' && end[1] == 'K' && end[2] == 5 && end[3] == 6 && at16(8) == 0 && at16(10) == 0 &&
         size_ == sizeof end + at16(20);
}

size_t Source::ReadAt(uint64_t at, uint8_t* to, size_t size) {
  size_t done = 0;
  while (done < size && at + done < size_) {
    const size_t got = Some(at + done, to + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::span<const uint8_t> Source::InMemory(uint64_t at, size_t size) const {
  if (file_ || at > size_ || size > size_ - at) return {};
  return bytes_.subspan(static_cast<size_t>(at), size);
}

// Some bytes at `at` (fewer than asked at the end or on an error).
size_t Source::Some(uint64_t at, uint8_t* to, size_t size) {
  if (!file_) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, size_ - at));
    std::memcpy(to, bytes_.data() + at, n);
    return n;
  }
  Window* window = &data_;
  if (at >= directoryStart_ && at < directoryEnd_) {
    window = &directory_;
    if (!window->Holds(at)) {
      // All of it at once when it fits, else the next stretch of it.
      const uint64_t from = directory_.bytes.size() == directoryEnd_ - directoryStart_ ? directoryStart_ : at;
      if (Fill(directory_, from, static_cast<size_t>(std::min<uint64_t>(directory_.bytes.size(), directoryEnd_ - from))) ==
          0) {
        return 0;
      }
      if (!window->Holds(at)) return 0;  // the file is shorter than it was
    }
  } else if (!data_.Holds(at)) {
    if (size >= data_.bytes.size()) {  // large: straight into place, no copy
      const int64_t got = file_->ReadAt(at, std::span<uint8_t>(to, size));
      if (got < 0) error_ = true;
      return got > 0 ? static_cast<size_t>(got) : 0;
    }
    if (Fill(data_, at, headers_ ? std::min(kHeaderReadAhead, data_.bytes.size()) : data_.bytes.size()) == 0) return 0;
  }
  const size_t n = std::min<size_t>(size, window->start + window->length - at);
  std::memcpy(to, window->bytes.data() + (at - window->start), n);
  return n;
}

size_t Source::Fill(Window& window, uint64_t at, size_t size) {
  window.start = at;
  const int64_t got = file_->ReadAt(at, std::span<uint8_t>(window.bytes.data(), size));
  if (got < 0) error_ = true;
  window.length = got > 0 ? static_cast<size_t>(got) : 0;
  return window.length;
}

zlib_filefunc64_def Source::Functions() { return zlib_filefunc64_def{Open, Read, Write, Tell, Seek, Close, Error, this}; }

voidpf ZCALLBACK Source::Open(voidpf self, const void*, int) { return self; }

uLong ZCALLBACK Source::Read(voidpf, voidpf self, void* to, uLong size) {
  auto* source = static_cast<Source*>(self);
  const size_t got = source->ReadAt(source->pos_, static_cast<uint8_t*>(to), size);
  source->pos_ += got;
  return static_cast<uLong>(got);
}

uLong ZCALLBACK Source::Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK Source::Tell(voidpf, voidpf self) { return static_cast<Source*>(self)->pos_; }

long ZCALLBACK Source::Seek(voidpf, voidpf self, ZPOS64_T offset, int origin) {
  auto* source = static_cast<Source*>(self);
  const uint64_t base =
      origin == ZLIB_FILEFUNC_SEEK_CUR ? source->pos_ : origin == ZLIB_FILEFUNC_SEEK_END ? source->size_ : 0;
  if (offset > source->size_ || base > source->size_ - offset) return -1;
  source->pos_ = base + offset;
  return 0;
}

int ZCALLBACK Source::Close(voidpf, voidpf) { return 0; }

int ZCALLBACK Source::Error(voidpf, voidpf self) { return static_cast<Source*>(self)->error_ ? 1 : 0; }

}  // namespace zip
