// Measures of a screenshot's rectangle that tell drawn content from an empty
// or broken control, without knowing the font or the picture:
//
// - text: the rectangle's ink (pixels that differ from its most common
//   colour) cut into lines at blank rows and into shapes at blank columns;
//   real glyphs give many different shapes, while a missing text gives none
//   and a text drawn as "tofu" boxes or as "?" marks (a font without the
//   characters, a text lost in conversion) gives the same shape over and
//   over. Glyphs that touch (a bold or tightly set caption) make one shape
//   of many, so the different columns of ink count too: a box or a "?"
//   repeated has a handful, real glyphs dozens.
// - picture: how much of the rectangle is the page's plain background, and
//   how many colours it holds.
//
// No Win32 here: the pixels come as 0xRRGGBB values.
#pragma once
#include <cstdint>
#include <vector>

namespace e2e {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row by row, 0xRRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// `box` within the image and within `clip`.
Box Intersect(Box box, Box clip);
// `box` shrunk by `margin` on every side (a control's border left out).
Box Inset(Box box, int margin);

struct TextMeasure {
  int inkPixels = 0;
  int shapes = 0;          // pieces of ink between blank columns, line by line
  int distinctShapes = 0;  // of them, different in size or pixels
  int glyphSized = 0;      // shapes at least kGlyphMinimum pixels high
  int distinctColumns = 0; // different columns of ink within their lines
};
inline constexpr int kGlyphMinimum = 7;

TextMeasure MeasureText(const Image& image, Box box);

struct PictureMeasure {
  double backgroundShare = 1;  // of the pixels, those of the plain background colour
  int colours = 0;             // distinct colours
};

PictureMeasure MeasurePicture(const Image& image, Box box, uint32_t background);

// The most common colour of a rectangle.
uint32_t CommonColour(const Image& image, Box box);

// Whether a text region shows a text of `distinctCharacters` different
// characters (spaces not counted): with n = min(that, 3), at least n
// different shapes or 6 n different columns, and for a text beyond ASCII
// (`wide`) one shape of a glyph's height.
bool ShowsText(const TextMeasure& m, int distinctCharacters, bool wide);
// Whether a picture region shows a picture: at most half of it the plain
// background, and more than one colour.
bool ShowsPicture(const PictureMeasure& m);

}  // namespace e2e
