#include "platform/image/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace image {

namespace {

// The source pixels one target pixel covers along an axis, with weights
// that add up to 1.
struct Taps {
  std::vector<int> first, count;
  std::vector<float> weights;  // count[i] of them for target pixel i, in order
  std::vector<size_t> offset;
};

Taps MakeTaps(int source, int target) {
  Taps t;
  const double step = static_cast<double>(source) / target;
  for (int o = 0; o < target; ++o) {
    const double from = o * step, to = std::min<double>(source, (o + 1) * step);
    int i = std::min(source - 1, static_cast<int>(std::floor(from)));
    t.first.push_back(i);
    t.offset.push_back(t.weights.size());
    int n = 0;
    for (; i < source && i < to; ++i, ++n) {
      const double overlap = std::min<double>(i + 1, to) - std::max<double>(i, from);
      t.weights.push_back(static_cast<float>(std::max(0.0, overlap) / (to - from)));
    }
    t.count.push_back(n);
  }
  return t;
}

}  // namespace

void ScaleOnto(std::span<const Argb> source, int sourceWidth, int sourceHeight, std::span<Argb> target,
               int targetWidth, int targetHeight, Argb background) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  if (source.size() / static_cast<size_t>(sourceWidth) < static_cast<size_t>(sourceHeight) ||
      target.size() / static_cast<size_t>(targetWidth) < static_cast<size_t>(targetHeight))
    return;
  const Taps across = MakeTaps(sourceWidth, targetWidth), down = MakeTaps(sourceHeight, targetHeight);
  const float backR = static_cast<float>((background >> 16) & 0xFF), backG = static_cast<float>((background >> 8) & 0xFF),
              backB = static_cast<float>(background & 0xFF);
  // One target row at a time, from the source rows it covers, each shrunk
  // across first; colours are weighted by their alpha, so transparent
  // pixels lend no colour.
  std::vector<float> row(static_cast<size_t>(targetWidth) * 4);
  for (int oy = 0; oy < targetHeight; ++oy) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int k = 0; k < down.count[static_cast<size_t>(oy)]; ++k) {
      const int sy = down.first[static_cast<size_t>(oy)] + k;
      const float wy = down.weights[down.offset[static_cast<size_t>(oy)] + static_cast<size_t>(k)];
      const Argb* line = &source[static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth)];
      for (int ox = 0; ox < targetWidth; ++ox) {
        float r = 0, g = 0, b = 0, a = 0;
        const size_t o = static_cast<size_t>(ox);
        const float* w = &across.weights[across.offset[o]];
        const Argb* p = line + across.first[o];
        for (int j = 0; j < across.count[o]; ++j) {
          const float alpha = static_cast<float>(p[j] >> 24) * (1.0f / 255.0f) * w[j];
          r += static_cast<float>((p[j] >> 16) & 0xFF) * alpha;
          g += static_cast<float>((p[j] >> 8) & 0xFF) * alpha;
          b += static_cast<float>(p[j] & 0xFF) * alpha;
          a += alpha;
        }
        float* acc = &row[o * 4];
        acc[0] += r * wy;
        acc[1] += g * wy;
        acc[2] += b * wy;
        acc[3] += a * wy;
      }
    }
    Argb* out = &target[static_cast<size_t>(oy) * static_cast<size_t>(targetWidth)];
    for (int ox = 0; ox < targetWidth; ++ox) {
      const float* acc = &row[static_cast<size_t>(ox) * 4];
      const float uncovered = std::clamp(1.0f - acc[3], 0.0f, 1.0f);
      auto channel = [&](float value, float back) {
        return static_cast<Argb>(std::clamp(std::lround(value + back * uncovered), 0L, 255L));
      };
      out[ox] = 0xFF000000u | channel(acc[0], backR) << 16 | channel(acc[1], backG) << 8 | channel(acc[2], backB);
    }
  }
}

}  // namespace image
