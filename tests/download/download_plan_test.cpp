// Parts of a file over the connections, and the numbered names of a download
// whose file is already there.
#include "platform/download/download_plan.h"

#include <gtest/gtest.h>
#include "platform/gbk_literal.h"

namespace {

using download::Part;

TEST(Parts, CoverTheFileExactlyOnceInOrderAndNearlyEqual) {
  for (int64_t total : {1, 2, 4, 5, 6, 7, 99, 1000, 1048577, 268435456}) {
    for (int connections : {-3, 0, 1, 2, 5, 8}) {
      std::vector<Part> parts = download::SplitIntoParts(total, connections);
      const int64_t expected = std::min<int64_t>(std::max(connections, 1), total);
      ASSERT_EQ(static_cast<int64_t>(parts.size()), expected) << total << " " << connections;
      int64_t next = 0, smallest = total, largest = 0;
      for (const Part& p : parts) {
        EXPECT_EQ(p.first, next);
        EXPECT_GE(p.Size(), 1);
        smallest = std::min(smallest, p.Size());
        largest = std::max(largest, p.Size());
        next = p.last + 1;
      }
      EXPECT_EQ(next, total) << total << " " << connections;
      EXPECT_LE(largest - smallest, 1) << total << " " << connections;
    }
  }
  EXPECT_TRUE(download::SplitIntoParts(0, 5).empty());
}

TEST(NumberedName, PutsTheNumberBeforeTheExtensionOfTheFileName) {
  struct Case {
    const char* path;
    int n;
    const char* numbered;
  } cases[] = {
      {"C:\\LOL\\Game\\城市之风.zip"_gbk, 1, "C:\\LOL\\Game\\城市之风(1).zip"_gbk},
      {"\\Game\\夜间沙滩.zip"_gbk, 12, "\\Game\\夜间沙滩(12).zip"_gbk},
      {"C:\\a.b\\noext", 2, "C:\\a.b\\noext(2)"},     // the folder's dot is not the name's
      {"C:/x/archive.tar.gz", 3, "C:/x/archive.tar(3).gz"},
      {"C:\\x\\.zip", 1, "C:\\x\\.zip(1)"},
      {"plain.zip", 4, "plain(4).zip"},
      // 誠 (D5 5C) ends in a "\" byte, which is no separator.
      {"C:\\x\\\xD5\x5C.zip", 1, "C:\\x\\\xD5\x5C(1).zip"},
  };
  for (const Case& c : cases) EXPECT_EQ(download::NumberedName(c.path, c.n), c.numbered) << c.path;
}

}  // namespace
