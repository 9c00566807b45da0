// GIF bytes through the picture control's own reader and scaler: the file
// read for its frames, frames composed forwards and back, each drawn at a
// small size into a buffer of exactly that size, and the LZW decoder alone
// on the same bytes.
//
// The checks: a composed canvas is always the picture's size, the decoder
// never gives more pixels than asked for, and AddressSanitizer stops any
// read or write outside the file, the canvas or the target.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/fuzz_check.h"
#include "platform/image/gif_animation.h"
#include "platform/image/scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto lzw = image::DecodeLzw(bytes, 0, 1u << 16);
  FUZZ_CHECK(lzw.size() <= 1u << 16, "more pixels than asked for");

  auto gif = image::GifAnimation::Parse(bytes);
  if (!gif) return 0;
  FUZZ_CHECK(gif->FrameCount() > 0, "a picture without frames");
  const size_t pixels = static_cast<size_t>(gif->Width()) * static_cast<size_t>(gif->Height());
  FUZZ_CHECK(pixels > 0 && pixels <= image::GifAnimation::kMaxPixels, "a screen beyond the bounds");
  // Large screens are read and bounded above; composing them is only slow.
  if (pixels > (1u << 17)) return 0;

  constexpr int kWidth = 23, kHeight = 17;
  auto target = std::make_unique<image::Argb[]>(kWidth * kHeight);
  const int frames = gif->FrameCount() < 16 ? gif->FrameCount() : 16;
  for (int f : {0, frames - 1, frames / 2}) {
    for (int g = f; g < frames && g < f + 4; ++g) {
      const auto& canvas = gif->Compose(g);
      FUZZ_CHECK(canvas.size() == pixels, "a canvas of another size");
      image::ScaleOnto(canvas, gif->Width(), gif->Height(), std::span(target.get(), kWidth * kHeight), kWidth, kHeight,
                       0xFFF3F6FB);
      for (int i = 0; i < kWidth * kHeight; ++i) FUZZ_CHECK(target[i] >> 24 == 0xFF, "a target pixel not opaque");
    }
  }
  return 0;
}
