// Drawing a picture at another size: each target pixel is the mean of the
// source area it covers, weighted by how much of each source pixel lies in
// it, so a picture shrunk to its control keeps its thin lines and text
// readable instead of dropping rows and columns.
#pragma once

#include <cstdint>
#include <span>

namespace image {

using Argb = uint32_t;  // 0xAARRGGBB, as a 32-bit DIB holds a pixel

// Scales `source` (sourceWidth × sourceHeight, rows top down) to fill
// `target` (targetWidth × targetHeight) over an opaque `background`: where
// the source is transparent the background shows. Every target pixel is
// opaque. Spans shorter than their sizes, or empty sizes, draw nothing.
void ScaleOnto(std::span<const Argb> source, int sourceWidth, int sourceHeight, std::span<Argb> target,
               int targetWidth, int targetHeight, Argb background);

}  // namespace image
