#include "platform/image/gif_animation.h"

#include <algorithm>
#include <cstring>

namespace image {

namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

// Skips a chain of data sub-blocks starting at `at`; returns the offset
// after its terminator, or 0 when the bytes end first.
size_t SkipSubBlocks(std::span<const uint8_t> b, size_t at) {
  while (at < b.size()) {
    const size_t length = b[at];
    if (length == 0) return at + 1;
    at += 1 + length;
  }
  return 0;
}

// Row order of an interlaced frame: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRows(int height) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(height));
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

std::vector<uint8_t> DecodeLzw(std::span<const uint8_t> b, size_t at, size_t pixels) {
  std::vector<uint8_t> out;
  if (at >= b.size() || pixels == 0) return out;
  const int minSize = b[at];
  // Sizes 2 to 8 are what encoders write; 1 is read as some decoders do.
  if (minSize < 1 || minSize > 8) return out;
  out.reserve(pixels);

  constexpr int kMaxCodes = 4096;
  uint16_t prefix[kMaxCodes];
  uint8_t suffix[kMaxCodes];
  uint8_t first[kMaxCodes];
  uint16_t length[kMaxCodes];
  const int clear = 1 << minSize, end = clear + 1;
  for (int c = 0; c < clear; ++c) {
    prefix[c] = 0;
    suffix[c] = first[c] = static_cast<uint8_t>(c);
    length[c] = 1;
  }
  int next = end + 1, width = minSize + 1, previous = -1;

  // The code stream runs across the sub-blocks, least significant bit first.
  size_t block = at + 1, pos = 0, blockEnd = 0;
  uint32_t bits = 0;
  int held = 0;
  auto nextByte = [&](uint8_t& v) {
    if (pos == blockEnd) {
      if (block >= b.size() || b[block] == 0) return false;
      pos = block + 1;
      blockEnd = pos + b[block];
      block = blockEnd;
      if (blockEnd > b.size()) return false;
    }
    v = b[pos++];
    return true;
  };

  while (out.size() < pixels) {
    while (held < width) {
      uint8_t v;
      if (!nextByte(v)) return out;
      bits |= static_cast<uint32_t>(v) << held;
      held += 8;
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    held -= width;

    if (code == clear) {
      next = end + 1;
      width = minSize + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) break;  // a string before any was made
      out.push_back(static_cast<uint8_t>(code));
      previous = code;
      continue;
    }
    int string = code;
    uint8_t head;
    if (code < next) {
      head = first[code];
    } else if (code == next && next < kMaxCodes) {
      head = first[previous];  // the string being made: previous + its own first byte
      string = previous;
    } else {
      break;  // a code not made yet
    }
    if (next < kMaxCodes) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      length[next] = static_cast<uint16_t>(length[previous] + 1);
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    // Writes the string backwards from its last byte, cut at `pixels`.
    const int total = code == string ? length[code] : length[string] + 1;
    const size_t start = out.size();
    const size_t room = std::min<size_t>(static_cast<size_t>(total), pixels - start);
    out.resize(start + room);
    int c = string;
    size_t i = static_cast<size_t>(total);
    if (code != string) {
      --i;
      if (i < room) out[start + i] = head;
    }
    while (i > 0) {
      --i;
      if (i < room) out[start + i] = suffix[c];
      c = prefix[c];
    }
    previous = code;
  }
  return out;
}

std::optional<GifAnimation> GifAnimation::Parse(std::span<const uint8_t> b) {
  if (b.size() < 13 || std::memcmp(b.data(), "GIF8", 4) != 0 || (b[4] != '7' && b[4] != '9') || b[5] != 'a')
    return std::nullopt;
  GifAnimation gif;
  gif.width_ = static_cast<int>(U16(&b[6]));
  gif.height_ = static_cast<int>(U16(&b[8]));
  if (gif.width_ == 0 || gif.height_ == 0 ||
      static_cast<uint64_t>(gif.width_) * static_cast<uint64_t>(gif.height_) > kMaxPixels)
    return std::nullopt;
  size_t at = 13;
  if (b[10] & 0x80) {
    gif.globalTable_ = at;
    gif.globalTableSize_ = 2 << (b[10] & 7);
    at += 3u * static_cast<size_t>(gif.globalTableSize_);
    if (at > b.size()) return std::nullopt;
  }

  Frame pending;  // what the last graphic control extension said
  while (at < b.size()) {
    const uint8_t kind = b[at];
    if (kind == 0x3B) break;  // trailer
    if (kind == 0x21) {
      if (at + 2 > b.size()) break;
      const uint8_t label = b[at + 1];
      if (label == 0xF9 && at + 7 < b.size() && b[at + 2] >= 4) {
        const uint8_t* p = &b[at + 3];
        pending.disposal = (p[0] >> 2) & 7;
        pending.delay = U16(p + 1);
        pending.transparent = (p[0] & 1) ? p[3] : -1;
      }
      at = SkipSubBlocks(b, at + 2);
      if (at == 0) break;
      continue;
    }
    if (kind != 0x2C || at + 10 > b.size()) break;  // anything else ends the picture
    Frame f = pending;
    pending = Frame{};
    const uint8_t* d = &b[at + 1];
    f.left = static_cast<int>(U16(d));
    f.top = static_cast<int>(U16(d + 2));
    f.width = static_cast<int>(U16(d + 4));
    f.height = static_cast<int>(U16(d + 6));
    f.interlaced = (d[8] & 0x40) != 0;
    at += 10;
    if (d[8] & 0x80) {
      f.table = at;
      f.tableSize = 2 << (d[8] & 7);
      at += 3u * static_cast<size_t>(f.tableSize);
    } else {
      f.table = gif.globalTable_;
      f.tableSize = gif.globalTableSize_;
    }
    if (at >= b.size()) break;
    f.data = at;
    const size_t after = SkipSubBlocks(b, at + 1);
    if (after == 0) break;  // cut inside its data: the frame is not whole
    at = after;
    gif.frames_.push_back(f);
  }
  if (gif.frames_.empty()) return std::nullopt;
  gif.bytes_.assign(b.begin(), b.end());
  return gif;
}

unsigned GifAnimation::DelayHundredths(int frame) const {
  return frame >= 0 && frame < FrameCount() ? frames_[static_cast<size_t>(frame)].delay : 0;
}

void GifAnimation::Draw(const Frame& f) {
  if (f.table == 0 || f.width == 0 || f.height == 0 || f.left >= width_ || f.top >= height_) return;
  if (static_cast<uint64_t>(f.width) * static_cast<uint64_t>(f.height) > kMaxPixels) return;
  const size_t pixels = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
  const std::vector<uint8_t> indices = DecodeLzw(bytes_, f.data, pixels);
  Argb colours[256];
  for (int i = 0; i < 256; ++i) {
    if (i < f.tableSize && i != f.transparent) {
      const uint8_t* rgb = &bytes_[f.table + 3u * static_cast<size_t>(i)];
      colours[i] = 0xFF000000u | static_cast<Argb>(rgb[0]) << 16 | static_cast<Argb>(rgb[1]) << 8 | rgb[2];
    } else {
      colours[i] = 0;  // transparent, or beyond the table: leaves the canvas as it is
    }
  }
  const std::vector<int> rows = f.interlaced ? InterlacedRows(f.height) : std::vector<int>{};
  const int visibleWidth = std::clamp(width_ - f.left, 0, f.width);
  for (size_t i = 0, row = 0; i < indices.size(); i += static_cast<size_t>(f.width), ++row) {
    const int y = f.top + (f.interlaced ? rows[row] : static_cast<int>(row));
    if (y >= height_) continue;
    const size_t count = std::min(indices.size() - i, static_cast<size_t>(visibleWidth));
    Argb* line = &canvas_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(f.left)];
    for (size_t x = 0; x < count; ++x) {
      const Argb c = colours[indices[i + x]];
      if (c) line[x] = c;
    }
  }
}

void GifAnimation::Dispose(const Frame& f) {
  if (f.disposal == 3 && saved_.size() == canvas_.size()) {
    canvas_ = saved_;
  } else if (f.disposal == 2) {
    // Back to the background, which browsers (and we) take as transparent.
    const int right = std::min(width_, f.left + f.width), bottom = std::min(height_, f.top + f.height);
    for (int y = f.top; y < bottom; ++y)
      for (int x = f.left; x < right; ++x) canvas_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 0;
  }
}

const std::vector<Argb>& GifAnimation::Compose(int frame) {
  frame = std::clamp(frame, 0, FrameCount() - 1);
  if (frame == composed_) return canvas_;
  if (composed_ < 0 || frame < composed_) {
    canvas_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    saved_.clear();
    composed_ = -1;
  }
  while (composed_ < frame) {
    if (composed_ >= 0) Dispose(frames_[static_cast<size_t>(composed_)]);
    const Frame& f = frames_[static_cast<size_t>(composed_ + 1)];
    if (f.disposal == 3) saved_ = canvas_;
    Draw(f);
    ++composed_;
  }
  return canvas_;
}

}  // namespace image
