#include "tests/data/picture_info.h"

#include <cstring>

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
int Be16(const uint8_t* p) { return p[0] << 8 | p[1]; }
int Le16(const uint8_t* p) { return p[0] | p[1] << 8; }

std::optional<PictureInfo> ReadPng(std::span<const uint8_t> b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 33 || std::memcmp(b.data(), kSignature, 8) != 0) return std::nullopt;
  if (Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return std::nullopt;
  PictureInfo info;
  info.format = "PNG";
  info.width = static_cast<int>(Be32(&b[16]));
  info.height = static_cast<int>(Be32(&b[20]));
  return info;
}

// Walks the marker segments up to the first start-of-frame.
std::optional<PictureInfo> ReadJpeg(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return std::nullopt;
    uint8_t marker = b[pos + 1];
    if (marker == 0xFF) { ++pos; continue; }  // fill byte
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { pos += 2; continue; }
    int length = Be16(&b[pos + 2]);
    if (length < 2 || pos + 2 + length > b.size()) return std::nullopt;
    bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (length < 7) return std::nullopt;
      PictureInfo info;
      info.format = "JPEG";
      info.height = Be16(&b[pos + 5]);
      info.width = Be16(&b[pos + 7]);
      return info;
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

// Skips a chain of data sub-blocks; returns the position after the terminator.
std::optional<size_t> SkipSubBlocks(std::span<const uint8_t> b, size_t pos) {
  while (pos < b.size()) {
    uint8_t n = b[pos];
    pos += 1 + n;
    if (n == 0) return pos;
  }
  return std::nullopt;
}

std::optional<PictureInfo> ReadGif(std::span<const uint8_t> b) {
  if (b.size() < 13 || (std::memcmp(b.data(), "GIF89a", 6) != 0 && std::memcmp(b.data(), "GIF87a", 6) != 0))
    return std::nullopt;
  PictureInfo info;
  info.format = "GIF";
  info.width = Le16(&b[6]);
  info.height = Le16(&b[8]);
  info.frames = 0;
  size_t pos = 13;
  if (b[10] & 0x80) pos += 3u * (2u << (b[10] & 7));  // global colour table
  int pendingDelay = -1;
  while (pos < b.size()) {
    uint8_t kind = b[pos];
    if (kind == 0x3B) return info;  // trailer
    if (kind == 0x21) {
      if (pos + 2 >= b.size()) return std::nullopt;
      uint8_t label = b[pos + 1];
      size_t body = pos + 2;
      if (label == 0xF9 && body + 5 < b.size() && b[body] == 4) {
        pendingDelay = Le16(&b[body + 2]);
      } else if (label == 0xFF && body + 16 < b.size() && b[body] == 11 &&
                 std::memcmp(&b[body + 1], "NETSCAPE2.0", 11) == 0 && b[body + 12] == 3 && b[body + 13] == 1) {
        info.loopCount = Le16(&b[body + 14]);
      }
      auto next = SkipSubBlocks(b, body);
      if (!next) return std::nullopt;
      pos = *next;
    } else if (kind == 0x2C) {
      if (pos + 10 > b.size()) return std::nullopt;
      uint8_t flags = b[pos + 9];
      pos += 10;
      if (flags & 0x80) pos += 3u * (2u << (flags & 7));  // local colour table
      pos += 1;                                            // LZW minimum code size
      auto next = SkipSubBlocks(b, pos);
      if (!next) return std::nullopt;
      pos = *next;
      ++info.frames;
      info.delays.push_back(pendingDelay);
      pendingDelay = -1;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no trailer: truncated
}

}  // namespace

std::optional<PictureInfo> ReadPictureInfo(std::span<const uint8_t> bytes) {
  if (auto png = ReadPng(bytes)) return png;
  if (auto jpeg = ReadJpeg(bytes)) return jpeg;
  return ReadGif(bytes);
}
