// Every carried picture is of the format and pixel size its control expects;
// the home pictures are looping animations of 30 ms frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/blobs.h"
#include "tests/data/picture_info.h"

namespace {

struct PictureCase {
  BlobId id;
  const char* format;
  int width;
  int height;
  int frames = 1;
};

std::vector<PictureCase> Pictures() {
  std::vector<PictureCase> cases;
  for (int k = 1; k <= 25; ++k) cases.push_back({HeroPicture(k), "JPEG", 980, 500});
  const PictureCase previews[] = {
      {HudPreview(1), "PNG", 760, 427},   {HudPreview(2), "JPEG", 1920, 1080}, {HudPreview(3), "JPEG", 760, 534},
      {HudPreview(4), "JPEG", 2016, 1401}, {HudPreview(5), "PNG", 760, 427},   {HudPreview(6), "PNG", 760, 427},
      {HudPreview(7), "JPEG", 604, 340},   {HudPreview(8), "PNG", 1366, 768},  {HudPreview(9), "PNG", 760, 427},
      {MapPreview(1), "JPEG", 759, 368},   {MapPreview(2), "PNG", 757, 367},   {MapPreview(3), "JPEG", 760, 428},
      {MapPreview(4), "JPEG", 1360, 768},  {MapPreview(5), "PNG", 1360, 768},
      {BlobId::HomePicture1, "GIF", 281, 339, 26},
      {BlobId::HomePicture2, "GIF", 281, 339, 119},
  };
  cases.insert(cases.end(), std::begin(previews), std::end(previews));
  for (int k = 1; k <= 4; ++k) cases.push_back({AboutPicture(k), "PNG", 96, 100});
  return cases;
}

TEST(CarriedPictures, FormatAndPixelSizeAsTheirControlsExpect) {
  auto cases = Pictures();
  ASSERT_EQ(cases.size(), 25u + 9 + 5 + 2 + 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    auto info = ReadPictureInfo(EmbeddedBlob(c.id));
    ASSERT_TRUE(info.has_value()) << "not a readable PNG, JPEG or GIF";
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height);
    EXPECT_EQ(info->frames, c.frames);
  }
}

TEST(CarriedPictures, HomePicturesLoopForeverAtThirtyMillisecondsAFrame) {
  for (BlobId id : {BlobId::HomePicture1, BlobId::HomePicture2}) {
    SCOPED_TRACE(static_cast<int>(id));
    auto info = ReadPictureInfo(EmbeddedBlob(id));
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(info->loopCount.has_value()) << "no NETSCAPE2.0 loop extension";
    EXPECT_EQ(*info->loopCount, 0);
    EXPECT_EQ(info->delays, std::vector<int>(info->frames, 3));  // hundredths of a second
  }
}

TEST(CarriedPictures, EachPictureIsItsOwn) {
  auto cases = Pictures();
  for (size_t i = 0; i < cases.size(); ++i)
    for (size_t j = i + 1; j < cases.size(); ++j) {
      auto a = EmbeddedBlob(cases[i].id), b = EmbeddedBlob(cases[j].id);
      EXPECT_FALSE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()))
          << static_cast<int>(cases[i].id) << " and " << static_cast<int>(cases[j].id) << " are the same picture";
    }
}

}  // namespace
