// Reads what a picture's header says: format, pixel size and, for GIF, the
// frames, their delays and the loop count. Bounds-checked, so a damaged
// picture gives an empty result instead of a crash.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PictureInfo {
  std::string format;             // "PNG", "JPEG" or "GIF"
  int width = 0;
  int height = 0;
  int frames = 1;                 // GIF: image descriptors; others 1
  std::vector<int> delays;        // GIF: per frame, in hundredths of a second
  std::optional<int> loopCount;   // GIF: NETSCAPE2.0 loop count, 0 = forever
};

std::optional<PictureInfo> ReadPictureInfo(std::span<const uint8_t> bytes);
