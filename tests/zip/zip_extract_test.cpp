// The extraction component on real files in a folder of the test's own, with
// archives made byte by byte: what it writes for good archives, and for
// hostile and broken ones the result it gives, where it stops, and that
// nothing is written outside the folder. Runs natively (sanitizers) and under
// Wine alike.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/zip/zip_extract.h"
#include "tests/zip/zip_builder.h"
#include "tests/zip/zip_test_folder.h"

namespace {

using ziptest::Bytes;
using ziptest::BuildZip;
using ziptest::Entry;
using ziptest::TestFolder;
using ziptest::TextureLikeBytes;

TEST(ZipExtraction, WritesEveryEntryMakingFoldersAndReplacingFiles) {
  TestFolder t;
  const Bytes big = TextureLikeBytes(3'000'000, 1);  // several read and write buffers
  const Bytes small = TextureLikeBytes(1000, 2);
  std::vector<Entry> entries = {
      {.name = "Clarity_HUDAtlas.dds", .data = big},
      {.name = "stored.tga", .data = small, .deflate = false},
      {.name = "empty.dds", .data = {}},
      {.name = "sub/", .data = {}, .deflate = false},
      {.name = "sub/deep\\x.dds", .data = small},
  };
  t.Write("a.zip", BuildZip(entries));
  t.Write("out/Clarity_HUDAtlas.dds", Bytes(10, 'o'));  // replaced
  t.Write("out/other.dds", Bytes(10, 'k'));             // not in the archive: kept

  // The folder is made with its missing parents.
  const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out/new/textures"));
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.failure, zip::Failure::kNone);
  EXPECT_EQ(outcome.written, 5);

  const zip::Outcome again = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
  ASSERT_EQ(again.result, 1);
  EXPECT_EQ(t.Read("out/Clarity_HUDAtlas.dds"), big);
  EXPECT_EQ(t.Read("out/stored.tga"), small);
  EXPECT_EQ(t.Read("out/empty.dds"), Bytes{});
  EXPECT_EQ(t.Read("out/sub/deep/x.dds"), small);
  EXPECT_EQ(t.Read("out/other.dds"), Bytes(10, 'k'));
  EXPECT_EQ(t.Read("out/new/textures/Clarity_HUDAtlas.dds"), big);
  // No temporary file is left anywhere.
  EXPECT_EQ(t.Tree(), (std::set<std::string>{"a.zip", "out", "out/Clarity_HUDAtlas.dds", "out/stored.tga",
                                              "out/empty.dds", "out/sub", "out/sub/deep", "out/sub/deep/x.dds",
                                              "out/other.dds", "out/new", "out/new/textures",
                                              "out/new/textures/Clarity_HUDAtlas.dds",
                                              "out/new/textures/stored.tga", "out/new/textures/empty.dds",
                                              "out/new/textures/sub", "out/new/textures/sub/deep",
                                              "out/new/textures/sub/deep/x.dds"}));

  // The same archive from memory.
  TestFolder m;
  EXPECT_EQ(zip::ExtractBytes(BuildZip(entries), m.Path("out")).result, 1);
  EXPECT_EQ(m.Read("out/Clarity_HUDAtlas.dds"), big);
}

// Hostile and broken archives, one table. Each archive's first entry is a
// good file and its second is the one at fault; the folder holds the file the
// second entry would replace. Expected: the result, the reason, the entry
// named, what is below the test's root afterwards (never anything outside
// "out"), and whether the good first entry was written (an entry found at
// fault before anything is written stops the whole archive).
TEST(ZipExtraction, HostileAndBrokenArchivesAsOneTable) {
  const Bytes first = TextureLikeBytes(70'000, 3);
  const Bytes second = TextureLikeBytes(90'000, 4);
  const Bytes old(100, 'o');
  auto archive = [&](Entry bad) { return BuildZip({{.name = "first.dds", .data = first}, std::move(bad)}); };
  const Bytes good = archive({.name = "second.dds", .data = second});

  struct Case {
    std::string what;
    std::optional<Bytes> bytes;  // nullopt: no archive file at all
    int result;
    zip::Failure failure;
    std::string entry;
    bool firstWritten;
  };
  std::vector<Case> cases;
  const char* traversal[] = {"../second.dds",   "..\\second.dds",        "out/../../second.dds",
                             "/second.dds",     "\\second.dds",          "C:second.dds",
                             "C:\\second.dds",  "\\\\srv\\share\\second.dds", "//srv/share/second.dds",
                             "second.dds:x",    ".. \\second.dds",       "CON"};
  for (const char* name : traversal) {
    cases.push_back({std::string("name ") + name, archive({.name = name, .data = second}), 0,
                     zip::Failure::kUnsafeName, name, false});
  }
  cases.push_back({"truncated archive", Bytes(good.begin(), good.begin() + good.size() / 2), 0,
                   zip::Failure::kNotZip, "", false});
  cases.push_back({"cut after the directory's start", Bytes(good.begin(), good.end() - 10), 0,
                   zip::Failure::kNotZip, "", false});
  cases.push_back({"corrupt deflate stream", archive({.name = "second.dds", .data = second, .breakDeflate = true}),
                   0, zip::Failure::kDamaged, "second.dds", true});
  cases.push_back({"truncated deflate stream",
                   archive({.name = "second.dds", .data = second, .keepCompressed = 1000}), 0,
                   zip::Failure::kDamaged, "second.dds", true});
  cases.push_back({"CRC mismatch", archive({.name = "second.dds", .data = second, .crc = 0x12345678u}), 0,
                   zip::Failure::kDamaged, "second.dds", true});
  cases.push_back({"stored entry with a CRC mismatch",
                   archive({.name = "second.dds", .data = second, .deflate = false, .crc = 1u}), 0,
                   zip::Failure::kDamaged, "second.dds", true});
  cases.push_back({"encrypted entry", archive({.name = "second.dds", .data = second, .flags = 1}), 0,
                   zip::Failure::kUnsupported, "second.dds", false});
  cases.push_back({"unknown compression", archive({.name = "second.dds", .data = second, .method = 12}), 0,
                   zip::Failure::kUnsupported, "second.dds", false});
  cases.push_back({"a file where a folder is", archive({.name = "second.dds/", .data = {}, .deflate = false}), 0,
                   zip::Failure::kFolder, "second.dds/", false});
  const std::string text = "PK but not a ZIP archive at all\r\n";
  cases.push_back({"not a ZIP", Bytes(text.begin(), text.end()), 0, zip::Failure::kNotZip, "", false});
  cases.push_back({"empty file", Bytes{}, 0, zip::Failure::kNotZip, "", false});
  cases.push_back({"missing file", std::nullopt, -1, zip::Failure::kNoArchive, "", false});
  cases.push_back({"empty archive", BuildZip({}), 1, zip::Failure::kNone, "", false});
  cases.push_back({"good archive", good, 1, zip::Failure::kNone, "", true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder t;
    if (c.bytes) t.Write("a.zip", *c.bytes);
    t.Write("out/second.dds", old);
    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.entry, c.entry);
    EXPECT_EQ(outcome.written, c.result == 1 ? (c.bytes == good ? 2 : 0) : (c.firstWritten ? 1 : 0));
    std::set<std::string> tree = {"out", "out/second.dds"};
    if (c.bytes) tree.insert("a.zip");
    if (c.firstWritten) tree.insert("out/first.dds");
    EXPECT_EQ(t.Tree(), tree);
    if (c.firstWritten) {
      EXPECT_EQ(t.Read("out/first.dds"), first);
    }
    // The file at fault is never half replaced: old, or (all good) new.
    EXPECT_EQ(t.Read("out/second.dds"), c.result == 1 && c.bytes == good ? second : old);
  }
}

TEST(ZipExtraction, AFolderThatCannotBeMadeIsAFailure) {
  TestFolder t;
  t.Write("a.zip", BuildZip({{.name = "x.dds", .data = {1, 2, 3}}}));
  t.Write("file", {1});
  const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("file/out"));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.failure, zip::Failure::kFolder);
  EXPECT_EQ(zip::ExtractFile(t.Path("a.zip"), "").result, 0);
  EXPECT_EQ(t.Tree(), (std::set<std::string>{"a.zip", "file"}));
}

// Every call keeps its own state: extractions on several threads at once,
// from one archive file and from memory, all complete and correct. (Into
// folders of their own: on Windows, threads replacing the same files at the
// same moment find them in use; the HUD page runs its extractions one at a
// time.)
TEST(ZipExtraction, ThreadsExtractAtOnce) {
  TestFolder t;
  std::vector<Entry> entries;
  for (int i = 0; i < 12; ++i) {
    entries.push_back({.name = "t" + std::to_string(i) + ".dds", .data = TextureLikeBytes(200'000, 10 + i)});
  }
  t.Write("a.zip", BuildZip(entries));
  const Bytes inMemory = BuildZip(entries);
  std::vector<zip::Outcome> outcomes(8);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k) {
    threads.emplace_back([&, k] {
      const std::string folder = t.Path("own" + std::to_string(k));
      outcomes[k] = k % 2 ? zip::ExtractFile(t.Path("a.zip"), folder) : zip::ExtractBytes(inMemory, folder);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(outcomes[k].result, 1) << k;
    EXPECT_EQ(outcomes[k].written, 12) << k;
    const std::string folder = "own" + std::to_string(k);
    for (const Entry& e : entries) EXPECT_EQ(t.Read(folder + "/" + e.name), e.data) << folder << "/" << e.name;
  }
  EXPECT_EQ(t.Tree().size(), 1 + 8 + 8 * entries.size());  // no temporary file left behind
}

}  // namespace
