// A text past 2 GiB, as a loaded script file or the editor can hold: its
// positions and lengths lie beyond a 32-bit int, where they once wrapped
// round and the cut into lines ran for ever on the UI thread. The text is
//   "A" CR LF, 2^31 x, B0 CR LF 按键, CR LF, "B" B0 CR LF "C", CR LF
// in which each CR after B0 is that character's second byte, so the two
// CR LF there (both past 2^31) are no line ends. Its lines: "A"; the x with
// B0 CR LF 按键; "B" B0 CR LF "C"; and the empty text after the last CR LF.
//
// The 2 GiB of x are one block of 32 MiB mapped over and over, with the
// first and last pages written over (copy on write): the test reads 2 GiB
// without writing them, and so checks only results that are short.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "input/script_file.h"
#include "input/text_routines.h"
#include "platform/gbk_literal.h"

namespace {

constexpr std::size_t kFill = std::size_t{1} << 31;
constexpr std::size_t kBlock = std::size_t{32} << 20;

const std::string kHead = "A\r\n";
const std::string kEndOfLine2 = "\xB0\r\n" + std::string("按键"_gbk);
const std::string kLine3 = "B\xB0\r\nC";
const std::string kTail = kEndOfLine2 + "\r\n" + kLine3 + "\r\n";
// 1-based positions past the x.
constexpr std::size_t kEndOfX = 3 + kFill;
const std::size_t kFakeLineEnd = kEndOfX + 2;        // the CR LF inside B0 CR
const std::size_t kLineEnd2 = kEndOfX + 8;           // after 按键
const std::size_t kLine3At = kLineEnd2 + 2;
const std::size_t kCAt = kLine3At + 4;

// Head, kFill bytes of x, tail, in one stretch of address space.
class MappedText {
 public:
  MappedText() {
    size_ = kHead.size() + kFill + kTail.size();
    mapped_ = (size_ + kBlock - 1) / kBlock * kBlock;
    const int block = memfd_create("long-text", 0);
    if (block < 0 || ftruncate(block, kBlock) != 0) return;
    void* fill = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
    if (fill == MAP_FAILED) return;
    std::memset(fill, 'x', kBlock);
    munmap(fill, kBlock);
    // Reserve the stretch, then lay the block over it piece by piece.
    void* base = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<char*>(base);
    for (std::size_t at = 0; at < mapped_; at += kBlock) {
      if (mmap(base_ + at, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, block, 0) == MAP_FAILED) {
        close(block);
        return;
      }
    }
    close(block);
    std::memcpy(base_, kHead.data(), kHead.size());
    std::memcpy(base_ + kHead.size() + kFill, kTail.data(), kTail.size());
    ready_ = true;
  }
  ~MappedText() {
    if (base_) munmap(base_, mapped_);
  }
  bool Ready() const { return ready_; }
  std::string_view View() const { return {base_, size_}; }

 private:
  char* base_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  bool ready_ = false;
};

class LongText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { text_ = new MappedText; }
  static void TearDownTestSuite() {
    delete text_;
    text_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(text_->Ready()) << "could not map the text"; }
  // The whole text, and the text up to the end of its second line.
  static std::string_view Text() { return text_->View(); }
  static std::string_view TwoLines() { return Text().substr(0, kLineEnd2 - 1); }

 private:
  static MappedText* text_;
};

MappedText* LongText::text_ = nullptr;

TEST_F(LongText, TheTextIsAsDescribed) {
  EXPECT_EQ(Text().size(), kFill + 19);
  EXPECT_EQ(Text().substr(0, 4), "A\r\nx");
  EXPECT_EQ(Text().substr(kEndOfX - 2, 2), "xx");
  EXPECT_EQ(Text().substr(kEndOfX), kTail);
}

// The delete button's count and removal, and the load's first line.
TEST_F(LongText, Lines) {
  EXPECT_EQ(CountLines(Text()), 4u);
  EXPECT_EQ(CountLines(TwoLines()), 2u);

  EXPECT_EQ(NthLine(Text(), 1), "A");
  EXPECT_EQ(NthLine(Text(), 3), kLine3);
  EXPECT_EQ(NthLine(Text(), 4), "");
  EXPECT_EQ(NthLine(Text(), 5), "");

  EXPECT_EQ(RemoveLine(Text(), 2), "A\r\n" + kLine3);
  // The last line is the long one: the delete button leaves the first.
  EXPECT_EQ(WithoutLastLine(TwoLines()), "A");
  EXPECT_EQ(RemoveLine(TwoLines(), 2), "A");
}

// The routines under those lines, at positions past 2^31.
TEST_F(LongText, PositionsPastTwoGigabytes) {
  EXPECT_EQ(FindText(Text(), "\r\n", 4), kLineEnd2);
  EXPECT_EQ(FindText(Text(), "\r\n", kLine3At), kCAt + 1);
  // The LF after B0 CR starts a character of its own.
  EXPECT_EQ(FindText(Text(), "\n", 4), kFakeLineEnd + 1);
  EXPECT_EQ(FindText(Text(), "c", kLine3At, true), kCAt);
  EXPECT_EQ(FindText(Text(), "A", kCAt), kTextNotFound);

  EXPECT_EQ(MidText(Text(), kLine3At, kLine3.size()), kLine3);
  EXPECT_EQ(MidText(Text(), kCAt, kFill), "C\r\n");
  EXPECT_EQ(RightText(Text(), 3), "C\r\n");
}

}  // namespace
