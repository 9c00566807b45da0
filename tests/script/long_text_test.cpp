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

#include "script/script_file.h"
#include "script/text_routines.h"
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
    if (block < 0) return;
    ready_ = Map(block);
    close(block);  // the mappings keep the block
  }
  ~MappedText() {
    if (base_) munmap(base_, mapped_);
  }
  bool Ready() const { return ready_; }
  std::string_view View() const { return {base_, size_}; }

 private:
  bool Map(int block) {
    if (ftruncate(block, kBlock) != 0) return false;
    void* fill = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
    if (fill == MAP_FAILED) return false;
    std::memset(fill, 'x', kBlock);
    munmap(fill, kBlock);
    // Reserve the stretch, then lay the block over it piece by piece.
    void* base = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return false;
    base_ = static_cast<char*>(base);
    // Read-only and filled in at once, the blocks share their pages; the
    // first and the last can be written, each written page a copy.
    for (std::size_t at = 0; at < mapped_; at += kBlock) {
      const bool end = at == 0 || at + kBlock >= mapped_;
      const int protection = end ? PROT_READ | PROT_WRITE : PROT_READ;
      const int flags = end ? MAP_PRIVATE | MAP_FIXED : MAP_PRIVATE | MAP_FIXED | MAP_POPULATE;
      if (mmap(base_ + at, kBlock, protection, flags, block, 0) == MAP_FAILED) return false;
    }
    std::memcpy(base_, kHead.data(), kHead.size());
    std::memcpy(base_ + kHead.size() + kFill, kTail.data(), kTail.size());
    return true;
  }

  char* base_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  bool ready_ = false;
};

// One test, so that the text is mapped and first read once (each test runs
// in a process of its own): that first reading of 2 GiB through the page
// tables is most of its time.
TEST(LongText, LinesAndPositionsPastTwoGigabytes) {
  const MappedText mapped;
  ASSERT_TRUE(mapped.Ready()) << "could not map the text";
  const std::string_view text = mapped.View();
  // The text up to the end of its second line, the long one.
  const std::string_view twoLines = text.substr(0, kLineEnd2 - 1);
  ASSERT_EQ(text.size(), kFill + 19);
  ASSERT_EQ(text.substr(0, 4), "A\r\nx");
  ASSERT_EQ(text.substr(kEndOfX - 2, 2), "xx");
  ASSERT_EQ(text.substr(kEndOfX), kTail);

  // The delete button's count and removal, and the load's first line. Each
  // call here reads the whole text, so the cases are few.
  EXPECT_EQ(CountLines(text), 4u);
  EXPECT_EQ(NthLine(text, 1), "A");
  EXPECT_EQ(NthLine(text, 3), kLine3);
  EXPECT_EQ(RemoveLine(text, 2), "A\r\n" + kLine3);
  // The last line is the long one: the delete button leaves the first.
  EXPECT_EQ(WithoutLastLine(twoLines), "A");

  // The routines under those lines, at positions past 2^31.
  EXPECT_EQ(FindText(text, "\r\n", 4), kLineEnd2);
  // From near the end: the CR LF inside B0 CR is passed over, and the LF
  // after it starts a character of its own.
  EXPECT_EQ(FindText(text, "\r\n", kEndOfX - 8), kLineEnd2);
  EXPECT_EQ(FindText(text, "\n", kEndOfX - 8), kFakeLineEnd + 1);
  EXPECT_EQ(FindText(text, "\r\n", kLine3At), kCAt + 1);
  EXPECT_EQ(FindText(text, "c", kLine3At, true), kCAt);
  EXPECT_EQ(FindText(text, "A", kCAt), kTextNotFound);
  EXPECT_EQ(MidText(text, kLine3At, kLine3.size()), kLine3);
  EXPECT_EQ(MidText(text, kCAt, kFill), "C\r\n");
  EXPECT_EQ(RightText(text, 3), "C\r\n");
}

}  // namespace
