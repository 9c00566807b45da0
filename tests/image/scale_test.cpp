// Scaling by its rules: each target pixel is the area-weighted mean of what
// it covers, transparent source shows the background, and nothing is
// written for sizes that do not fit their buffers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image/scale.h"

namespace {

using image::Argb;
using image::ScaleOnto;

constexpr Argb kBack = 0xFFF3F6FB;

std::vector<Argb> Scaled(const std::vector<Argb>& source, int sw, int sh, int dw, int dh) {
  std::vector<Argb> target(static_cast<size_t>(dw) * static_cast<size_t>(dh), 0x12345678);
  ScaleOnto(source, sw, sh, target, dw, dh, kBack);
  return target;
}

TEST(Scale, UniformPicturesStayUniformAtAnySize) {
  struct Size {
    int sw, sh, dw, dh;
  };
  const Size sizes[] = {{281, 339, 184, 220}, {3, 3, 2, 2}, {1, 1, 5, 7}, {10, 1, 3, 1}, {7, 5, 7, 5}, {2, 9, 11, 4}};
  for (Argb colour : {0xFF0D2B52u, 0xFFFFFFFFu, 0xFF000000u}) {
    for (const Size& s : sizes) {
      const auto out = Scaled(std::vector<Argb>(static_cast<size_t>(s.sw * s.sh), colour), s.sw, s.sh, s.dw, s.dh);
      for (Argb p : out) ASSERT_EQ(p, colour) << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh;
    }
    // Transparent everywhere: the background everywhere.
    for (Argb p : Scaled(std::vector<Argb>(12, colour & 0x00FFFFFF), 4, 3, 3, 2)) EXPECT_EQ(p, kBack);
  }
}

TEST(Scale, EachTargetPixelIsTheMeanOfTheAreaItCovers) {
  // The same size: the picture itself, over the background where transparent.
  const std::vector<Argb> picture = {0xFF102030, 0x00FFFFFF, 0xFFA0B0C0, 0xFF000000, 0xFFFFFFFF, 0x00000000};
  EXPECT_EQ(Scaled(picture, 3, 2, 3, 2),
            (std::vector<Argb>{0xFF102030, kBack, 0xFFA0B0C0, 0xFF000000, 0xFFFFFFFF, kBack}));

  // Halved: each pixel the rounded mean of its 2 x 2 block.
  const std::vector<Argb> blocks = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                                    0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF000000};
  EXPECT_EQ(Scaled(blocks, 4, 2, 2, 1), (std::vector<Argb>{0xFF000080, 0xFF00BF00}));

  // Three to two: the middle source pixel is shared half and half.
  EXPECT_EQ(Scaled({0xFF000000, 0xFF000060, 0xFF0000C0}, 3, 1, 2, 1), (std::vector<Argb>{0xFF000020, 0xFF0000A0}));

  // Half of the area transparent: half colour, half background.
  const Argb half = Scaled({0xFFFF0000, 0x00000000}, 2, 1, 1, 1)[0];
  EXPECT_EQ(half, 0xFF000000u | ((0xFF + 0xF3 + 1) / 2) << 16 | (0xF6 / 2) << 8 | (0xFB + 1) / 2);

  // Doubled: each source pixel covers two target pixels whole.
  EXPECT_EQ(Scaled({0xFF112233, 0xFF445566}, 1, 2, 1, 4),
            (std::vector<Argb>{0xFF112233, 0xFF112233, 0xFF445566, 0xFF445566}));
}

TEST(Scale, SizesThatDoNotFitWriteNothing) {
  const std::vector<Argb> source(6, 0xFFFFFFFF);
  struct Case {
    const char* what;
    int sw, sh, dw, dh;
    size_t targetSize;
  };
  const Case cases[] = {
      {"no source width", 0, 2, 2, 2, 4},  {"negative source height", 3, -2, 2, 2, 4},
      {"no target height", 3, 2, 2, 0, 4}, {"a source larger than its pixels", 3, 3, 2, 2, 4},
      {"a target larger than its buffer", 3, 2, 2, 3, 4},
  };
  for (const Case& c : cases) {
    std::vector<Argb> target(c.targetSize, 0x12345678);
    ScaleOnto(source, c.sw, c.sh, target, c.dw, c.dh, kBack);
    EXPECT_EQ(target, std::vector<Argb>(c.targetSize, 0x12345678)) << c.what;
  }
}

}  // namespace
