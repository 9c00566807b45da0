// The GIF decoder against ImageMagick's reading of the same files (made by
// make_gif_fixtures.sh at build time: the home page's two animations, every
// disposal, local colour tables, transparency, interlacing), its LZW
// decoder against an encoder of the test's own, and hostile bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/gif_animation.h"

namespace {

using image::Argb;
using image::DecodeLzw;
using image::GifAnimation;

std::filesystem::path Fixtures() {
  std::string dir = KELDRA_GIF_FIXTURES;
#ifdef _WIN32
  if (!dir.empty() && dir.front() == '/') dir = "Z:" + dir;
  std::replace(dir.begin(), dir.end(), '/', '\\');
#endif
  return std::filesystem::path(dir);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned> ReadDelays(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<unsigned> delays;
  unsigned d;
  while (in >> d) delays.push_back(d);
  return delays;
}

// Compares a composed canvas with ImageMagick's frame: opaque pixels must
// have its colour, transparent ones must be transparent (their colour is
// ImageMagick's own business). Returns the first difference, or "".
std::string Difference(const std::vector<Argb>& ours, const uint8_t* rgba, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const uint8_t* p = rgba + 4 * i;
      const Argb want = p[3] == 0 ? 0 : (0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]);
      const Argb got = ours[i] >> 24 == 0 ? 0 : ours[i];
      if (got != want) {
        std::ostringstream s;
        s << "pixel " << x << "," << y << ": ours " << std::hex << got << ", ImageMagick " << want;
        return s.str();
      }
    }
  }
  return "";
}

TEST(GifAnimation, ComposesEveryFrameAsImageMagickDoes) {
  for (const char* name : {"home1", "home2", "disposals", "interlaced", "transparent"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadFile(Fixtures() / (std::string(name) + ".gif"));
    const auto reference = ReadFile(Fixtures() / (std::string(name) + ".rgba"));
    const auto delays = ReadDelays(Fixtures() / (std::string(name) + ".delays"));
    ASSERT_FALSE(bytes.empty());
    ASSERT_FALSE(delays.empty());
    auto gif = GifAnimation::Parse(bytes);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->FrameCount(), static_cast<int>(delays.size()));
    const size_t frameBytes = 4u * static_cast<size_t>(gif->Width()) * static_cast<size_t>(gif->Height());
    ASSERT_EQ(reference.size(), frameBytes * delays.size());
    for (int f = 0; f < gif->FrameCount(); ++f) {
      EXPECT_EQ(gif->DelayHundredths(f), delays[static_cast<size_t>(f)]) << "frame " << f;
      const std::string diff = Difference(gif->Compose(f), &reference[frameBytes * static_cast<size_t>(f)],
                                          gif->Width(), gif->Height());
      ASSERT_EQ(diff, "") << "frame " << f;
    }
    // Going back starts again from the first frame, and lands on the same.
    for (int f : {gif->FrameCount() / 2, 0, gif->FrameCount() - 1, 1 % gif->FrameCount()}) {
      EXPECT_EQ(Difference(gif->Compose(f), &reference[frameBytes * static_cast<size_t>(f)], gif->Width(),
                           gif->Height()),
                "")
          << "frame " << f << " again";
    }
  }
}

// The GIF variant of LZW, written plainly as the format describes it:
// codes grow a bit when the next code would not fit, a clear code first
// and whenever the table is full.
std::vector<uint8_t> EncodeLzw(const std::vector<uint8_t>& indices, int minSize) {
  std::vector<uint8_t> packed;
  uint32_t bits = 0;
  int held = 0;
  int width = minSize + 1;
  auto put = [&](int code) {
    bits |= static_cast<uint32_t>(code) << held;
    held += width;
    while (held >= 8) {
      packed.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      held -= 8;
    }
  };
  const int clear = 1 << minSize, end = clear + 1;
  std::map<std::vector<uint8_t>, int> table;
  int next = end + 1;
  auto reset = [&] {
    table.clear();
    for (int c = 0; c < clear; ++c) table[{static_cast<uint8_t>(c)}] = c;
    next = end + 1;
    width = minSize + 1;
  };
  reset();
  put(clear);
  std::vector<uint8_t> current;
  for (uint8_t v : indices) {
    std::vector<uint8_t> longer = current;
    longer.push_back(v);
    if (table.count(longer)) {
      current = longer;
      continue;
    }
    put(table[current]);
    if (next < 4096) {
      table[longer] = next++;
      if (next > (1 << width) && width < 12) ++width;
    } else {
      put(clear);
      reset();
    }
    current = {v};
  }
  if (!current.empty()) put(table[current]);
  // The reader has made one more entry on reading that last code.
  if (next == (1 << width) && width < 12) ++width;
  put(end);
  if (held > 0) packed.push_back(static_cast<uint8_t>(bits));
  std::vector<uint8_t> out = {static_cast<uint8_t>(minSize)};
  for (size_t i = 0; i < packed.size(); i += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<ptrdiff_t>(i), packed.begin() + static_cast<ptrdiff_t>(i + n));
  }
  out.push_back(0);
  return out;
}

TEST(GifLzw, DecodesWhatAPlainEncoderWrote) {
  std::mt19937 random(12);
  for (int minSize = 2; minSize <= 8; ++minSize) {
    for (size_t length : {1u, 2u, 3u, 100u, 5000u, 40000u}) {
      // Runs (the code made and used at once), noise, and the table filling up.
      for (int kind = 0; kind < 3; ++kind) {
        std::vector<uint8_t> indices(length);
        const int colours = 1 << minSize;
        for (size_t i = 0; i < length; ++i) {
          indices[i] = kind == 0   ? 0
                       : kind == 1 ? static_cast<uint8_t>(random() % static_cast<unsigned>(colours))
                                   : static_cast<uint8_t>((i / 7) % static_cast<size_t>(colours));
        }
        const auto data = EncodeLzw(indices, minSize);
        EXPECT_EQ(DecodeLzw(data, 0, length), indices) << "min " << minSize << " length " << length << " kind " << kind;
        // Asked for fewer pixels, it stops there.
        const auto cut = DecodeLzw(data, 0, length / 2);
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), indices.begin())) << minSize << " " << length;
        EXPECT_EQ(cut.size(), length / 2);
      }
    }
  }
}

TEST(GifLzw, DamagedDataEndsWhereItBreaks) {
  const std::vector<uint8_t> indices = {1, 2, 3, 0, 1, 2, 3, 0, 1, 1, 1, 1};
  const auto good = EncodeLzw(indices, 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    size_t atMost;  // pixels decoded at most
  };
  auto cutAt = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)); };
  std::vector<uint8_t> noBlocks = {2};
  std::vector<uint8_t> sizeZero = good;
  sizeZero[0] = 0;
  std::vector<uint8_t> sizeNine = good;
  sizeNine[0] = 9;
  std::vector<uint8_t> blockPastEnd = good;
  blockPastEnd[1] = 200;
  // clear (4), then 7: a code the table does not have yet.
  std::vector<uint8_t> unmade = {2, 1, 0x3C, 0};
  // clear, then clear's own first string: 6 right after a clear.
  std::vector<uint8_t> stringFirst = {2, 1, 0x34, 0};
  const Case cases[] = {
      {"no sub-blocks", noBlocks, 0},
      {"minimum code size 0", sizeZero, 0},
      {"minimum code size 9", sizeNine, 0},
      {"a sub-block longer than the bytes", blockPastEnd, indices.size()},
      {"cut after one data byte", cutAt(3), indices.size()},
      {"a code not made yet", unmade, 0},
      {"a string code before any string", stringFirst, 0},
      {"nothing at all", {}, 0},
  };
  for (const Case& c : cases) {
    const auto out = DecodeLzw(c.data, 0, 1000);
    EXPECT_LE(out.size(), c.atMost) << c.what;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), indices.begin())) << c.what;
  }
  EXPECT_TRUE(DecodeLzw(good, 5000, 10).empty());  // starting past the end
}

// A GIF header with a two-colour global table, then `rest`.
std::vector<uint8_t> Gif(uint16_t width, uint16_t height, std::vector<uint8_t> rest) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 0x80, 0, 0,
                              0, 0, 0, 255, 255, 255};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// An image descriptor and its data: a frame of w × h at (x, y), all colour 1.
std::vector<uint8_t> Frame(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  std::vector<uint8_t> out = {0x2C, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
                              static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                              static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 0};
  const size_t pixels = std::min<size_t>(static_cast<size_t>(w) * h, 4096);
  const auto data = EncodeLzw(std::vector<uint8_t>(pixels, 1), 2);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(GifAnimation, RefusesWhatIsNoPictureAndSurvivesHostileFrames) {
  const auto frame = Frame(0, 0, 2, 2);
  struct Refused {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Refused refused[] = {
      {"empty", {}},
      {"not a GIF", {'P', 'N', 'G', ' ', ' ', ' ', 1, 0, 1, 0, 0, 0, 0}},
      {"GIF86a", {'G', 'I', 'F', '8', '6', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"a header only", Gif(2, 2, {})},
      {"a trailer and no frame", Gif(2, 2, {0x3B})},
      {"no width", Gif(0, 2, frame)},
      {"no height", Gif(2, 0, frame)},
      {"a screen of 65535 x 65535", Gif(65535, 65535, frame)},
      {"a global table longer than the file", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x87, 0, 0, 1, 2, 3}},
      {"a frame cut inside its data", Gif(2, 2, std::vector<uint8_t>(frame.begin(), frame.end() - 2))},
  };
  for (const Refused& r : refused) EXPECT_FALSE(GifAnimation::Parse(r.bytes)) << r.what;

  // Frames outside the screen, larger than it, or huge draw what falls on
  // the screen and nothing else.
  auto gif = GifAnimation::Parse(
      Gif(4, 3, [&] {
        std::vector<uint8_t> v;
        for (const auto& f : {Frame(3, 2, 5, 5), Frame(4, 0, 2, 2), Frame(0, 3, 2, 2), Frame(0, 0, 65535, 65535),
                              Frame(0, 0, 1000, 1000), Frame(65535, 65535, 1, 1)})
          v.insert(v.end(), f.begin(), f.end());
        v.push_back(0x3B);
        return v;
      }()));
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->FrameCount(), 6);
  auto lit = [](const std::vector<Argb>& c) { return std::count(c.begin(), c.end(), 0xFFFFFFFFu); };
  EXPECT_EQ(lit(gif->Compose(0)), 1);  // only (3, 2)
  EXPECT_EQ(lit(gif->Compose(1)), 1);
  EXPECT_EQ(lit(gif->Compose(2)), 1);
  EXPECT_EQ(lit(gif->Compose(3)), 1);  // beyond the size a frame may have: not drawn
  // The 4096 pixels of a 1000-wide frame: its first rows, cut to the screen.
  EXPECT_EQ(lit(gif->Compose(4)), 12);
  EXPECT_EQ(lit(gif->Compose(5)), 12);
  EXPECT_EQ(gif->Compose(5).size(), 12u);

  // Every prefix of a real animation either is refused or composes.
  const auto bytes = ReadFile(Fixtures() / "disposals.gif");
  int lastCount = 0;
  for (size_t n = 0; n <= bytes.size(); ++n) {
    auto cut = GifAnimation::Parse(std::span(bytes.data(), n));
    const int count = cut ? cut->FrameCount() : 0;
    EXPECT_GE(count, lastCount) << n;
    lastCount = count;
    for (int f = 0; f < count; ++f) EXPECT_EQ(cut->Compose(f).size(), 40u * 30u) << n;
  }
  EXPECT_EQ(lastCount, 5);
}

}  // namespace
