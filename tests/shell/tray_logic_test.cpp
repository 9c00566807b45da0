// What the tray module and the home page compute without the system: the
// ICO directory read against hostile bytes, the record's texts cut to their
// widths, and the scrolling line's path. Also run natively under the
// sanitizers, where each byte vector below is exactly as long as its content,
// so a read past it is caught.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/ico_file.h"
#include "shell/marquee.h"
#include "shell/tray_text.h"
#include "tests/shell/ico_maker.h"
#include "platform/gbk_literal.h"

namespace {

using namespace icotest;

std::vector<uint8_t> PngImage() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

TEST(IcoFile, FindsEachEntrysImageWithItsStatedSize) {
  const auto dib = DibImage(16, 32), png = PngImage(), small = DibImage(8, 4);
  const auto file = IcoFile({dib, png, small});
  struct Case {
    int index;
    size_t offset, size;
  };
  const Case cases[] = {
      {0, 6 + 3 * 16, dib.size()},
      {1, 6 + 3 * 16 + dib.size(), png.size()},
      {2, 6 + 3 * 16 + dib.size() + png.size(), small.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto found = FindIcoImage(file, c.index);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->offset, c.offset);
    EXPECT_EQ(found->size, c.size);
    EXPECT_EQ(found->width, 16);
    EXPECT_EQ(found->height, 16);
  }
  // The header's count is not consulted: an entry that lies in the bytes is read.
  auto oneCounted = file;
  Put16(oneCounted, 4, 1);
  EXPECT_TRUE(FindIcoImage(oneCounted, 2).has_value());
  // Width and height as the entry holds them; 0 stands for 256.
  auto big = FindIcoImage(IcoFile({DibImage(16, 32)}, 0), 0);
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->width, 0);
}

TEST(IcoFile, ShortAndHostileDirectoriesGiveNothing) {
  const auto good = IcoFile({DibImage(16, 32)});
  auto with = [&](size_t at, uint32_t value) {
    auto b = good;
    Put32(b, at, value);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int index;
  };
  const Case cases[] = {
      {"no bytes", {}, 0},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6), 0},
      {"entry cut short", std::vector<uint8_t>(good.begin(), good.begin() + 21), 0},
      {"image cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), 0},
      {"size 0", with(6 + 8, 0), 0},
      {"size one past the end", with(6 + 8, static_cast<uint32_t>(good.size() - 22 + 1)), 0},
      {"size 4 GB", with(6 + 8, 0xFFFFFFFF), 0},
      {"offset at the end", with(6 + 12, static_cast<uint32_t>(good.size())), 0},
      {"offset past the end", with(6 + 12, static_cast<uint32_t>(good.size() + 100)), 0},
      {"offset 4 GB", with(6 + 12, 0xFFFFFFFF), 0},
      {"offset into the directory", with(6 + 12, 2), 0},
      {"index -1", good, -1},
      {"index past the entries", good, 2},
      {"largest index", good, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(FindIcoImage(c.bytes, c.index).has_value()) << c.what;
  }
}

// The system decodes a DIB image from its own header; a header that asks for
// more than the entry's bytes, or is no icon bitmap at all, gives nothing.
TEST(IcoFile, ImageHeadersThatDoNotFitTheirBytesGiveNothing) {
  struct Case {
    const char* what;
    size_t at;  // in the image
    uint32_t value;
    bool is16 = false;
  };
  const Case cases[] = {
      {"taller than its bytes", 8, 2 * 17},
      {"wider than its bytes", 4, 17},
      {"negative height", 8, static_cast<uint32_t>(-32)},
      {"zero width", 4, 0},
      {"height of one row for both bitmaps", 8, 1},
      {"enormous width", 4, 0x7FFFFFFF},
      {"header size past the image", 0, 100000},
      {"header size too small", 0, 12},
      {"two planes", 12, 2, true},
      {"7 bits a pixel", 14, 7, true},
      {"compressed", 16, 1},
      {"more colours than 8 bits allow, or than the bytes hold", 32, 257},
  };
  for (int bits : {8, 32}) {
    for (const Case& c : cases) {
      auto image = DibImage(16, bits);
      if (c.is16)
        Put16(image, c.at, c.value);
      else
        Put32(image, c.at, c.value);
      EXPECT_FALSE(FindIcoImage(IcoFile({image}), 0).has_value()) << c.what << ", " << bits << " bits";
    }
  }
  // The exact size fits; one byte less does not.
  for (int bits : {1, 4, 8, 24, 32}) {
    auto image = DibImage(16, bits);
    EXPECT_TRUE(FindIcoImage(IcoFile({image}), 0).has_value()) << bits;
    image.pop_back();
    EXPECT_FALSE(FindIcoImage(IcoFile({image}), 0).has_value()) << bits;
  }
  // Above 8 bits a colour table is optional, but when the header counts one
  // the pixels come after it, so its entries need bytes as well (a 32-bit
  // image with a colour count and no table was taken, though the system
  // then looks for its pixels that far beyond where they are).
  for (int bits : {16, 24, 32}) {
    auto image = DibImage(16, bits);
    Put32(image, 32, 4);
    EXPECT_FALSE(FindIcoImage(IcoFile({image}), 0).has_value()) << bits;
    image.insert(image.begin() + 40, 4 * 4, uint8_t{0x7F});  // the four entries
    EXPECT_TRUE(FindIcoImage(IcoFile({image}), 0).has_value()) << bits;
    Put32(image, 32, 0xFFFFFFFF);
    EXPECT_FALSE(FindIcoImage(IcoFile({image}), 0).has_value()) << bits;
  }
  // A PNG image needs only its signature here; its decoder keeps to its bytes.
  std::vector<uint8_t> png = PngImage();
  EXPECT_TRUE(FindIcoImage(IcoFile({png}), 0).has_value());
  png.resize(7);
  EXPECT_FALSE(FindIcoImage(IcoFile({png}), 0).has_value());
}

std::string Field(const std::vector<char>& field) { return std::string(field.data()); }

TEST(TrayText, TextsAreCutToTheirFieldLessOneByte) {
  const std::string zhong = "中"_gbk;      // D6 D0
  const std::string cheng = "誠"_gbk;      // D5 5C: its second byte is a backslash
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    const char* what;
    size_t width;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"a short tip", 128, "Keldra", "Keldra"},
      {"127 bytes fit the tip", 128, std::string(127, 'a'), std::string(127, 'a')},
      {"the tip is cut at 127", 128, std::string(200, 'a'), std::string(127, 'a')},
      {"the title at 63", 64, std::string(100, 't'), std::string(63, 't')},
      {"the balloon text at 255", 256, std::string(300, 'x'), std::string(255, 'x')},
      {"a character that fits ends the cut", 128, "a" + repeat(zhong, 70), "a" + repeat(zhong, 63)},
      {"no half character at the cut", 128, repeat(zhong, 70), repeat(zhong, 63)},
      {"no half character in the title", 64, repeat(zhong, 40), repeat(zhong, 31)},
      {"a second byte that looks like ASCII", 128, repeat(cheng, 64), repeat(cheng, 63)},
      {"mixed widths", 8, "ab" + zhong + "c" + zhong + zhong, "ab" + zhong + "c" + zhong},
      {"a Chinese balloon", 256, "Keldra1.8版本功能加载完成！"_gbk, "Keldra1.8版本功能加载完成！"_gbk},
      {"the text ends at a zero byte", 128, std::string("ab\0cd", 5), "ab"},
      {"an uncut text is kept as given", 128, "ab\x81", "ab\x81"},
      {"empty", 128, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> field(c.width, '#');
    size_t copied = CopyTextCut(field, c.text);
    EXPECT_EQ(Field(field), c.expected);
    EXPECT_EQ(copied, c.expected.size());
    for (size_t i = copied; i < field.size(); ++i) ASSERT_EQ(field[i], '\0') << i;
  }
  std::vector<char> none;
  EXPECT_EQ(CopyTextCut(none, "abc"), 0u);
}

TEST(TrayText, ALaterShorterTextLeavesNothingOfTheEarlierOne) {
  std::vector<char> field(64);
  CopyTextCut(field, std::string(63, 'z'));
  CopyTextCut(field, "提示信息："_gbk);
  EXPECT_EQ(Field(field), "提示信息："_gbk);
  EXPECT_EQ(std::string(field.begin() + 10, field.end()), std::string(54, '\0'));
}

// From its layout place 530 the line reaches -765 after 1295 ticks and comes
// back at 300; every later pass takes 1065 ticks. In between, one pixel a tick.
TEST(Marquee, FirstPass1295TicksThen1065APass) {
  int left = 530;
  std::vector<int> jumps;
  int lowest = left;
  for (int tick = 1; tick <= 1295 + 3 * 1065; ++tick) {
    int next = NextMarqueeLeft(left);
    if (next != left - 1) {
      EXPECT_EQ(left - 1, -765) << tick;
      EXPECT_EQ(next, 300) << tick;
      jumps.push_back(tick);
    }
    left = next;
    lowest = std::min(lowest, left);
  }
  EXPECT_EQ(jumps, (std::vector<int>{1295, 1295 + 1065, 1295 + 2 * 1065, 1295 + 3 * 1065}));
  EXPECT_EQ(lowest, -764);  // -765 itself is never shown
}

}  // namespace
