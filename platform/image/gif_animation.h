// GIF pictures, still or animated, decoded without the system's imaging
// libraries: the home page plays two animations for as long as the program
// runs, and reading them ourselves keeps GDI+ and the codecs under it out
// of the start-up and the idle process.
//
// The file is read once for its frames' places; each frame's pixels are
// decoded when the frame is composed, onto one canvas of the picture's
// size, in order, as the player advances. Bytes from anywhere are safe:
// every length is checked against the bytes there are, sizes are bounded,
// and damaged image data ends its frame where it breaks (as browsers do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/scale.h"  // Argb

namespace image {

// GIF pixels are either opaque (alpha 255) or transparent (0).

class GifAnimation {
 public:
  // Larger canvases are refused: a picture control shows nothing that big,
  // and a hostile header must not cost gigabytes.
  static constexpr uint32_t kMaxPixels = 4096u * 4096u;

  // Reads the file's structure. Empty when it is no GIF, its screen is empty
  // or too large, or it holds no whole frame. A file cut short keeps the
  // frames before the cut.
  static std::optional<GifAnimation> Parse(std::span<const uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  // The frame's delay as the file gives it, in hundredths of a second.
  unsigned DelayHundredths(int frame) const;

  // The canvas showing frame `frame` (0 ≤ frame < FrameCount()), rows top
  // down, Width() × Height(). Moving on by one frame decodes one frame; any
  // other move starts again from the first.
  const std::vector<Argb>& Compose(int frame);

 private:
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    size_t table = 0;  // offset of the colour table in the file, 0: none
    int tableSize = 0;  // entries
    int transparent = -1;  // colour index, -1: none
    int disposal = 0;
    unsigned delay = 0;
    size_t data = 0;  // offset of the LZW minimum code size byte
  };

  GifAnimation() = default;
  void Draw(const Frame& frame);
  void Dispose(const Frame& frame);

  std::vector<uint8_t> bytes_;
  int width_ = 0, height_ = 0;
  size_t globalTable_ = 0;
  int globalTableSize_ = 0;
  std::vector<Frame> frames_;
  std::vector<Argb> canvas_;
  std::vector<Argb> saved_;  // the canvas before a frame that restores it
  int composed_ = -1;  // the frame the canvas shows
};

// Decodes one frame's LZW data (starting at its minimum code size byte, then
// the sub-blocks) into colour indices, at most `pixels` of them; what is
// damaged or missing is left out. Exposed for its tests.
std::vector<uint8_t> DecodeLzw(std::span<const uint8_t> bytes, size_t at, size_t pixels);

}  // namespace image
