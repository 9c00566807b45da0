// Icon bytes, from anywhere, through the ICO directory reader that the tray
// icon uses before it hands an image to the system (CreateIconFromResource).
//
// The check is what the system then does with an image the reader accepted:
// it reads a DIB as its header describes it (the header, a colour table of
// biClrUsed entries, or 2^bits for up to 8 bits per pixel when that is 0,
// the colour rows and the 1-bit mask rows, each padded to 4 bytes, the
// height counting both). The image is copied into a block of exactly its
// size and read that way, so AddressSanitizer stops at any byte the reader
// let through that the image does not have. A PNG image is handed to the
// system with its size, which the decoder keeps to; an accepted image in a
// compression whose size cannot be worked out from its header is a fault in
// itself.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "fuzz/fuzz_check.h"
#include "shell/ico_file.h"

namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kRgb = 0, kBitfields = 3;

volatile uint32_t sink;

// Reads every byte the system reads of a DIB icon image held in exactly
// `size` bytes at `image`.
void ReadAsTheSystemDoes(const uint8_t* image, size_t size) {
  if (size >= sizeof kPng && std::memcmp(image, kPng, sizeof kPng) == 0) return;
  const uint32_t headerSize = U32(image);  // the first four bytes, whatever follows
  uint32_t sum = 0;
  for (uint32_t i = 0; i < headerSize; ++i) sum += image[i];
  const int32_t width = static_cast<int32_t>(U32(image + 4));
  const int32_t doubledHeight = static_cast<int32_t>(U32(image + 8));
  const uint32_t bitCount = U16(image + 14);
  const uint32_t compression = U32(image + 16);
  const uint32_t coloursUsed = U32(image + 32);
  FUZZ_CHECK(compression == kRgb || compression == kBitfields,
             "an accepted image whose compressed size its header cannot bound");
  FUZZ_CHECK(width > 0 && doubledHeight != INT32_MIN && bitCount > 0 && bitCount <= 32, "an accepted image of no size");
  uint64_t at = headerSize;
  if (compression == kBitfields && headerSize == 40) at += 12;  // the three masks
  const uint64_t colours = coloursUsed != 0 ? coloursUsed : bitCount <= 8 ? (uint64_t{1} << bitCount) : 0;
  const uint64_t height = static_cast<uint64_t>(doubledHeight < 0 ? -int64_t{doubledHeight} : doubledHeight) / 2;
  const uint64_t colourRow = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
  const uint64_t maskRow = (static_cast<uint64_t>(width) + 31) / 32 * 4;
  // Whole rows only: an image that ends inside a row is read past its end.
  const uint64_t end = at + colours * 4 + (colourRow + maskRow) * height;
  for (uint64_t i = at; i < end; i += 61) sum += image[i];
  if (end > at) sum += image[end - 1];
  sink = sum;
}

void CheckImage(std::span<const uint8_t> ico, int index) {
  const std::optional<IcoImage> found = FindIcoImage(ico, index);
  if (!found) return;
  FUZZ_CHECK(index >= 0, "an image for a negative index");
  FUZZ_CHECK(6 + 16 * static_cast<uint64_t>(index) + 16 <= ico.size(), "an entry outside the bytes");
  FUZZ_CHECK(found->size > 0 && found->offset <= ico.size() && found->size <= ico.size() - found->offset,
             "an image outside the bytes");
  FUZZ_CHECK(found->width >= 0 && found->width <= 255 && found->height >= 0 && found->height <= 255, "entry sizes");
  // A block of exactly the image's bytes, as the system is handed them.
  std::unique_ptr<uint8_t[]> image(new uint8_t[found->size]);
  std::memcpy(image.get(), ico.data() + found->offset, found->size);
  ReadAsTheSystemDoes(image.get(), found->size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> ico(data, size);
  for (int index = -1; index < 12; ++index) CheckImage(ico, index);
  CheckImage(ico, INT_MAX);
  CheckImage(ico, INT_MIN);
  if (size >= 6) CheckImage(ico, static_cast<int>(U16(data + 4)) - 1);  // the last one the header counts
  return 0;
}
