#include "tests/e2e/screen_measure.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_map>

namespace e2e {

namespace {

// The largest difference of one channel.
int Difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

bool Differs(uint32_t a, uint32_t b, int threshold) { return Difference(a, b) > threshold; }

// Below this a difference is noise (a gradient of a button face), never ink.
constexpr int kLeastInk = 32;

}  // namespace

Box Intersect(Box box, Box clip) {
  box.left = std::max(box.left, clip.left);
  box.top = std::max(box.top, clip.top);
  box.right = std::min(box.right, clip.right);
  box.bottom = std::min(box.bottom, clip.bottom);
  return box;
}

Box Inset(Box box, int margin) { return Box{box.left + margin, box.top + margin, box.right - margin, box.bottom - margin}; }

uint32_t CommonColour(const Image& image, Box box) {
  box = Intersect(box, Box{0, 0, image.width, image.height});
  std::unordered_map<uint32_t, int> counts;
  uint32_t best = 0;
  int bestCount = -1;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t c = image.At(x, y);
      if (int n = ++counts[c]; n > bestCount) best = c, bestCount = n;
    }
  }
  return best;
}

TextMeasure MeasureText(const Image& image, Box box) {
  TextMeasure m;
  box = Intersect(box, Box{0, 0, image.width, image.height});
  if (box.Empty()) return m;
  const uint32_t background = CommonColour(image, box);
  const int w = box.Width(), h = box.Height();
  // Ink is what differs from the background by at least half the strongest
  // difference: the glyphs' strokes, not the faint anti-aliased pixels
  // between two glyphs that would join them.
  int strongest = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) strongest = std::max(strongest, Difference(image.At(box.left + x, box.top + y), background));
  }
  const int threshold = std::max(kLeastInk, strongest / 2);
  std::vector<uint8_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto inkAt = [&](int x, int y) -> uint8_t& { return ink[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      inkAt(x, y) = Differs(image.At(box.left + x, box.top + y), background, threshold);
      m.inkPixels += inkAt(x, y);
    }
  }
  auto rowHasInk = [&](int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) if (inkAt(x, y)) return true;
    return false;
  };
  // Each shape's signature: its size and its pixels.
  std::set<std::vector<uint8_t>> signatures;
  std::set<std::vector<uint8_t>> columns;
  for (int y = 0; y < h;) {
    if (!rowHasInk(y, 0, w)) { ++y; continue; }
    int bandEnd = y;
    while (bandEnd < h && rowHasInk(bandEnd, 0, w)) ++bandEnd;
    for (int x = 0; x < w; ++x) {
      std::vector<uint8_t> column;
      for (int r = y; r < bandEnd; ++r) column.push_back(inkAt(x, r));
      if (std::find(column.begin(), column.end(), 1) != column.end()) columns.insert(std::move(column));
    }
    for (int x = 0; x < w;) {
      bool column = false;
      for (int r = y; r < bandEnd && !column; ++r) column = inkAt(x, r);
      if (!column) { ++x; continue; }
      int shapeEnd = x;
      for (;; ++shapeEnd) {
        bool any = false;
        for (int r = y; shapeEnd < w && r < bandEnd && !any; ++r) any = inkAt(shapeEnd, r);
        if (!any) break;
      }
      // The shape's own rows within the line.
      int top = y, bottom = bandEnd;
      while (top < bottom && !rowHasInk(top, x, shapeEnd)) ++top;
      while (bottom > top && !rowHasInk(bottom - 1, x, shapeEnd)) --bottom;
      const int sw = shapeEnd - x, sh = bottom - top;
      std::vector<uint8_t> signature{static_cast<uint8_t>(sw >> 8), static_cast<uint8_t>(sw), static_cast<uint8_t>(sh >> 8),
                                     static_cast<uint8_t>(sh)};
      for (int r = top; r < bottom; ++r) {
        for (int c = x; c < shapeEnd; ++c) signature.push_back(inkAt(c, r));
      }
      signatures.insert(std::move(signature));
      ++m.shapes;
      if (bottom - top >= kGlyphMinimum) ++m.glyphSized;
      x = shapeEnd;
    }
    y = bandEnd;
  }
  m.distinctShapes = static_cast<int>(signatures.size());
  m.distinctColumns = static_cast<int>(columns.size());
  return m;
}

PictureMeasure MeasurePicture(const Image& image, Box box, uint32_t background) {
  PictureMeasure m;
  box = Intersect(box, Box{0, 0, image.width, image.height});
  if (box.Empty()) return m;
  std::set<uint32_t> colours;
  long plain = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t c = image.At(x, y);
      colours.insert(c);
      plain += !Differs(c, background, 8);
    }
  }
  m.backgroundShare = static_cast<double>(plain) / (static_cast<double>(box.Width()) * box.Height());
  m.colours = static_cast<int>(colours.size());
  return m;
}

bool ShowsText(const TextMeasure& m, int distinctCharacters, bool wide) {
  if (distinctCharacters <= 0) return true;
  const int n = std::min(distinctCharacters, 3);
  return (m.distinctShapes >= n || m.distinctColumns >= 6 * n) && (!wide || m.glyphSized > 0);
}

bool ShowsPicture(const PictureMeasure& m) { return m.backgroundShare <= 0.5 && m.colours > 1; }

}  // namespace e2e
