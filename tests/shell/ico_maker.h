// ICO files made on the spot for the tray tests: DIB images and files of one
// or more entries, every byte vector exactly as long as its content.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icotest {

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A DIB icon image: BITMAPINFOHEADER (height counting colour and mask rows),
// a colour table up to 8 bits, colour rows and mask rows; a 32-bit image's
// pixels are `argb`.
inline std::vector<uint8_t> DibImage(int side, int bitCount, uint32_t argb = 0) {
  const size_t colourRow = (static_cast<size_t>(side) * bitCount + 31) / 32 * 4;
  const size_t maskRow = (static_cast<size_t>(side) + 31) / 32 * 4;
  const size_t colours = bitCount <= 8 ? (size_t{1} << bitCount) : 0;
  std::vector<uint8_t> image(40 + colours * 4 + (colourRow + maskRow) * side, 0);
  Put32(image, 0, 40);
  Put32(image, 4, static_cast<uint32_t>(side));
  Put32(image, 8, static_cast<uint32_t>(2 * side));
  Put16(image, 12, 1);
  Put16(image, 14, static_cast<uint32_t>(bitCount));
  if (bitCount == 32)
    for (size_t p = 0; p < static_cast<size_t>(side) * side; ++p) Put32(image, 40 + 4 * p, argb);
  return image;
}

// An ICO file of the images, each entry stating its width and height as
// `side` (0 stands for 256).
inline std::vector<uint8_t> IcoFile(const std::vector<std::vector<uint8_t>>& images, int side = 16) {
  size_t total = 6 + 16 * images.size();
  for (const auto& image : images) total += image.size();
  std::vector<uint8_t> file(total, 0);
  Put16(file, 2, 1);
  Put16(file, 4, static_cast<uint32_t>(images.size()));
  size_t at = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t e = 6 + 16 * i;
    file[e] = file[e + 1] = static_cast<uint8_t>(side);
    Put16(file, e + 4, 1);
    Put16(file, e + 6, 32);
    Put32(file, e + 8, static_cast<uint32_t>(images[i].size()));
    Put32(file, e + 12, static_cast<uint32_t>(at));
    for (uint8_t byte : images[i]) file[at++] = byte;
  }
  return file;
}

}  // namespace icotest
