// Where an entry's name may put a file: every way a name can climb out of the
// target folder or reach a device is refused; ordinary names, Chinese ones
// included, keep their parts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_names.h"
#include "platform/gbk_literal.h"

namespace {

using Parts = std::vector<std::string>;

TEST(ZipEntryNames, NamesThatWouldLeaveTheFolderOrReachADeviceAreRefused) {
  const char* refused[] = {
      "",
      "../evil.dds",
      "..\\evil.dds",
      "a/../../evil.dds",
      "a\\..\\..\\evil.dds",
      "a/..",
      "..",
      "/evil.dds",
      "\\evil.dds",
      "//server/share/evil.dds",
      "\\\\server\\share\\evil.dds",
      "\\\\?\\C:\\evil.dds",
      "C:evil.dds",
      "C:\\evil.dds",
      "C:/evil.dds",
      "evil.dds:stream",
      ".. /evil.dds",      // Windows trims the space: ".."
      ".../evil.dds",      // and the dots after the first two
      ". ./evil.dds",
      "./evil.dds",
      "a//evil.dds",       // an empty part
      "CON",
      "nul.dds",
      "Aux.tga",
      "com1.dds",
      "LPT9",
      "sub/prn.txt",
      "CON .dds",
      "conout$",
      "a\tb.dds",          // control characters
      "\x81/../evil.dds",  // a lead byte before "/": not GBK, and some readers take the "/"
      "\xD5",              // a lead byte with nothing after it
      "a\x7F",
  };
  for (const char* name : refused) {
    EXPECT_FALSE(zip::SafeEntryPath(name).has_value()) << "accepted: " << name;
  }
}

TEST(ZipEntryNames, OrdinaryNamesKeepTheirParts) {
  struct Case {
    std::string name;
    Parts parts;
    bool folder;
  };
  const Case cases[] = {
      {"Clarity_HUDAtlas.dds", {"Clarity_HUDAtlas.dds"}, false},
      {"clarity_HUDAtlas.dds", {"clarity_HUDAtlas.dds"}, false},
      {"原文件.Zip"_gbk, {"原文件.Zip"_gbk}, false},
      {"sub/deep/x.dds", {"sub", "deep", "x.dds"}, false},
      {"sub\\deep\\x.dds", {"sub", "deep", "x.dds"}, false},
      {"sub/", {"sub"}, true},
      {"sub\\deep\\", {"sub", "deep"}, true},
      {"..a/b..", {"..a", "b.."}, false},
      {"a..b.dds", {"a..b.dds"}, false},
      {"console.dds", {"console.dds"}, false},
      {"com10.dds", {"com10.dds"}, false},
      {"con_1", {"con_1"}, false},
      // 誠 is D5 5C: its second byte is "\", which is no separator inside it.
      {"誠意.dds"_gbk, {"誠意.dds"_gbk}, false},
      {"誠\\x.dds"_gbk, {"誠"_gbk, "x.dds"}, false},
      {"誠.."_gbk, {"誠.."_gbk}, false},
  };
  for (const Case& c : cases) {
    std::optional<zip::EntryPath> path = zip::SafeEntryPath(c.name);
    ASSERT_TRUE(path.has_value()) << "refused: " << c.name;
    EXPECT_EQ(path->parts, c.parts) << c.name;
    EXPECT_EQ(path->folder, c.folder) << c.name;
  }
}

}  // namespace
