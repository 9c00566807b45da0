// The picture control: PNG, JPEG and GIF bytes, animation, bad bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <thread>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class KitPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ShowWindowFromSpec(MakeSpec({{Kind::Picture, "zuo1", 40, 60, 184, 220}}));
    ASSERT_NE(window_, nullptr);
    picture_ = &window_->Get<kit::Picture>("zuo1");
  }
  void TearDown() override { Destroy(window_); }
  COLORREF Shown() {
    InvalidateRect(picture_->Handle(), nullptr, FALSE);
    UpdateWindow(picture_->Handle());
    PumpFor(50);
    return PixelAt(picture_->Handle(), 92, 110);
  }
  kit::Window* window_ = nullptr;
  kit::Picture* picture_ = nullptr;
};

TEST_F(KitPicture, StillPicturesDecodeAndFillTheControl) {
  struct Case {
    const char* type;
    std::vector<uint8_t> bytes;
    COLORREF colour;
  };
  // PNG and JPEG from GDI+'s encoders; the GIF made by hand (one frame, red),
  // since Wine's GIF encoder writes no usable file.
  const Case cases[] = {
      {"png", EncodeStill(L"image/png", RGB(200, 30, 30)), RGB(200, 30, 30)},
      {"jpeg", EncodeStill(L"image/jpeg", RGB(30, 30, 200)), RGB(30, 30, 200)},
      {"gif", MakeAnimatedGif(1, 0), RGB(255, 0, 0)},
  };
  for (const auto& c : cases) {
    const auto& bytes = c.bytes;
    ASSERT_GT(bytes.size(), 30u) << c.type << ": no GDI+ encoder for this type";
    picture_->SetPicture(bytes);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(picture_->FrameCount(), 1);
    EXPECT_EQ(picture_->CurrentFrame(), 0);
    EXPECT_EQ(picture_->PictureBytes(), bytes);
    COLORREF shown = Shown();
    EXPECT_TRUE(Near(shown, c.colour)) << std::hex << shown;
  }
}

TEST_F(KitPicture, AnimatedGifPlaysItsFramesInALoop) {
  auto gif = MakeAnimatedGif(3, 3);  // 30 ms a frame
  picture_->SetPicture(gif);
  EXPECT_EQ(picture_->FrameCount(), 3);
  EXPECT_EQ(picture_->CurrentFrame(), 0);
  std::vector<int> seen;
  ASSERT_TRUE(PumpUntil([&] {
    int frame = picture_->CurrentFrame();
    if (seen.empty() || seen.back() != frame) seen.push_back(frame);
    return seen.size() >= 5;
  }));
  // 0, 1, 2, 0, 1: in order, and back to the first after the last.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3) << i;
  EXPECT_NE(std::find(seen.begin() + 1, seen.end(), 0), seen.end());

  // What is on the screen follows: the frames' colours are red, green, blue.
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
  picture_->SetPicture(MakeAnimatedGif(3, 100));  // a second a frame: time to look
  COLORREF shown = Shown();
  int frame = picture_->CurrentFrame();
  EXPECT_TRUE(Near(shown, colours[frame])) << std::hex << shown << " frame " << frame;
}

TEST_F(KitPicture, BadBytesShowNoPictureAndLaterPicturesStillWork) {
  auto gif = MakeAnimatedGif(2, 5);
  const std::vector<std::vector<uint8_t>> bad = {
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0},  // a cut PNG header
      std::vector<uint8_t>(gif.begin(), gif.begin() + 20),     // a cut GIF
  };
  for (const auto& bytes : bad) {
    picture_->SetPicture(bytes);
    EXPECT_EQ(picture_->FrameCount(), 0);
    EXPECT_EQ(picture_->PictureBytes(), bytes);
    PumpFor(50);
  }
  picture_->SetPicture(EncodeStill(L"image/png", RGB(200, 30, 30)));
  EXPECT_EQ(picture_->FrameCount(), 1);
  picture_->SetPicture({});
  EXPECT_EQ(picture_->FrameCount(), 0);
  EXPECT_TRUE(picture_->PictureBytes().empty());
  EXPECT_TRUE(Near(Shown(), RGB(243, 246, 251), 8));  // the background again
}

// Code outside the program reads what a picture control shows through its
// window (the startup tests do so across processes).
TEST_F(KitPicture, ItsWindowAnswersWhichPictureAndFrameItShows) {
  auto query = [&](WPARAM what) { return SendMessageW(picture_->Handle(), kit::kPictureQueryMessage, what, 0); };
  EXPECT_EQ(query(0), 0);  // no picture yet
  picture_->SetPicture(MakeAnimatedGif(3, 100));
  EXPECT_EQ(query(0), 3);
  EXPECT_EQ(query(1), picture_->CurrentFrame());
  picture_->SetPicture(MakeAnimatedGif(2, 3));
  EXPECT_EQ(query(0), 2);
  ASSERT_TRUE(PumpUntil([&] { return query(1) == 1; }));  // it plays
  picture_->SetPicture({});
  EXPECT_EQ(query(0), 0);
}

TEST_F(KitPicture, WrittenFromAWorkerThread) {
  auto gif = MakeAnimatedGif(2, 4);
  std::thread worker([&] { picture_->SetPicture(gif); });
  worker.join();
  EXPECT_EQ(picture_->FrameCount(), 2);
  EXPECT_TRUE(PumpUntil([&] { return picture_->CurrentFrame() == 1; }));
}

}  // namespace

// A hidden picture waits: it plays from when it is shown, and stops again
// when hidden, so pages that are not on screen cost nothing.
TEST_F(KitPicture, PlaysOnlyWhileShown) {
  picture_->SetVisible(false);
  PumpFor(20);
  picture_->SetPicture(MakeAnimatedGif(3, 3));  // 30 ms a frame
  PumpFor(300);
  EXPECT_EQ(picture_->CurrentFrame(), 0);
  picture_->SetVisible(true);
  EXPECT_TRUE(PumpUntil([&] { return picture_->CurrentFrame() != 0; }));
  picture_->SetVisible(false);
  PumpFor(50);
  const int frame = picture_->CurrentFrame();
  PumpFor(300);
  EXPECT_EQ(picture_->CurrentFrame(), frame);
  EXPECT_EQ(picture_->FrameCount(), 3);  // asked while hidden: decoded for the answer
}
