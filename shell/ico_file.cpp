#include "shell/ico_file.h"

#include <cstring>

namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kBitmapInfoHeaderSize = 40;
// Icons are at most 256 pixels a side; a header claiming more is not an icon
// and would only make the size arithmetic below meaningless.
constexpr int64_t kMaxSide = 1024;

// A DIB icon image: a BITMAPINFOHEADER whose height counts the colour
// bitmap and the mask together, a colour table, the colour rows and the
// 1-bit mask rows, each row padded to 4 bytes. The table has biClrUsed
// entries at any depth (above 8 bits it is an optional palette, but the
// pixels still come after it), and 2^bits when that is 0 up to 8 bits.
// The system decodes the image from these fields, so they must not ask for
// more bytes than the image has.
bool DibFits(std::span<const uint8_t> image) {
  if (image.size() < kBitmapInfoHeaderSize) return false;
  const uint8_t* h = image.data();
  const uint32_t headerSize = U32(h);
  const int64_t width = S32(h + 4);
  const int64_t doubledHeight = S32(h + 8);
  const uint32_t planes = U16(h + 12);
  const uint32_t bitCount = U16(h + 14);
  const uint32_t compression = U32(h + 16);
  const uint32_t coloursUsed = U32(h + 32);
  if (headerSize < kBitmapInfoHeaderSize || headerSize > image.size()) return false;
  if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight > 2 * kMaxSide) return false;
  if (planes != 1 || compression != 0) return false;  // BI_RGB only: what icon files hold
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  int64_t colours = coloursUsed;
  if (bitCount <= 8) {
    if (colours == 0) colours = int64_t{1} << bitCount;
    if (colours > (int64_t{1} << bitCount)) return false;
  }
  const int64_t height = doubledHeight / 2;
  if (height == 0) return false;
  const int64_t colourRow = (width * bitCount + 31) / 32 * 4;
  const int64_t maskRow = (width + 31) / 32 * 4;
  const int64_t needed = int64_t{headerSize} + colours * 4 + (colourRow + maskRow) * height;
  return needed <= static_cast<int64_t>(image.size());
}

bool ImageFits(std::span<const uint8_t> image) {
  if (image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0)
    return true;  // the PNG decoder is given the size and keeps to it
  return DibFits(image);
}

}  // namespace

std::optional<IcoImage> FindIcoImage(std::span<const uint8_t> ico, int index) {
  constexpr std::size_t kHeader = 6, kEntry = 16;
  // The entry must lie inside the bytes; the index is compared before any
  // multiplication, which could wrap for a large index on a 32-bit build.
  if (index < 0 || ico.size() < kHeader + kEntry) return std::nullopt;
  if (static_cast<std::size_t>(index) > (ico.size() - kHeader - kEntry) / kEntry) return std::nullopt;
  const uint8_t* e = ico.data() + kHeader + kEntry * static_cast<std::size_t>(index);
  IcoImage image{};
  image.width = e[0];
  image.height = e[1];
  image.size = U32(e + 8);
  image.offset = U32(e + 12);
  // Compared without adding offset and size, which could wrap on a 32-bit build.
  if (image.size == 0 || image.offset > ico.size() || image.size > ico.size() - image.offset) return std::nullopt;
  if (!ImageFits(ico.subspan(image.offset, image.size))) return std::nullopt;
  return image;
}
