// The extraction component on real files in a folder of the test's own, with
// archives made byte by byte: what it writes for good archives, and for
// hostile and broken ones the result it gives, where it stops, and that
// nothing is written outside the folder. Runs natively (sanitizers) and under
// Wine alike.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/gbk_literal.h"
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

// Archives whose fault shows before anything is written: each first entry
// is a good file, and the folder holds what was there before; afterwards the
// folder is exactly as it was, whichever entry is at fault.
TEST(ZipExtraction, FaultsSeenInAdvanceWriteNothing) {
  const Bytes first = TextureLikeBytes(70'000, 5);
  const Bytes texture = TextureLikeBytes(300'000, 6);
  const Bytes zeros(1 << 20, 0);
  const std::string longName = std::string(252, 'x') + ".dds";  // 256 characters
  const uint16_t kUtf8 = 1 << 11;
  struct Case {
    std::string what;
    std::vector<Entry> entries;  // after the good first one
    std::vector<std::string> files, folders;  // on disk below "out" beforehand
    zip::Failure failure;
    std::string entry;
  };
  std::vector<Entry> bomb = {{.name = "layer.dds", .data = zeros}};
  for (int i = 10; i < 60; ++i) bomb.push_back({.name = "copy" + std::to_string(i) + ".dds", .data = {}, .dataOf = 1});
  std::vector<Case> cases = {
      {"two names over one stream", {{.name = "second.dds", .data = {}, .dataOf = 0}}, {}, {}, zip::Failure::kDamaged,
       "second.dds"},
      {"one stream named 50 times", bomb, {}, {}, zip::Failure::kDamaged, "copy10.dds"},
      {"more than the bound in all",
       {{.name = "second.dds", .data = texture, .size = 700u << 20}, {.name = "third.dds", .data = texture, .size = 400u << 20}},
       {}, {}, zip::Failure::kTooLarge, "third.dds"},
      {"one entry over the bound", {{.name = "second.dds", .data = texture, .size = (1u << 30) + 1}}, {}, {},
       zip::Failure::kTooLarge, "second.dds"},
      {"a stored entry whose sizes disagree",
       {{.name = "second.dds", .data = texture, .deflate = false, .size = 1000}}, {}, {}, zip::Failure::kDamaged,
       "second.dds"},
      {"a file, then a folder of its name", {{.name = "a.dds", .data = texture}, {.name = "a.dds/x.dds", .data = texture}},
       {}, {}, zip::Failure::kFolder, "a.dds/x.dds"},
      {"a folder, then a file of its name in other case",
       {{.name = "sub/x.dds", .data = texture}, {.name = "SUB", .data = texture}}, {}, {}, zip::Failure::kWrite, "SUB"},
      {"a folder entry, then a file of its name", {{.name = "Sub/", .data = {}, .deflate = false}, {.name = "sub", .data = {1}}},
       {}, {}, zip::Failure::kWrite, "sub"},
      {"a file on disk where a folder goes", {{.name = "deep/sub/x/y.dds", .data = texture}}, {"deep/sub"}, {},
       zip::Failure::kFolder, "deep/sub/x/y.dds"},
      {"a folder on disk where a file goes", {{.name = "x.dds", .data = texture}}, {}, {"x.dds"}, zip::Failure::kWrite,
       "x.dds"},
      {"a folder on disk where a file goes, deeper", {{.name = "sub/x.dds", .data = texture}}, {}, {"sub/x.dds"},
       zip::Failure::kWrite, "sub/x.dds"},
      {"a name Windows cannot hold", {{.name = "a?b.dds", .data = texture}}, {}, {}, zip::Failure::kBadName, "a?b.dds"},
      {"a name ending in a dot", {{.name = "sub./x.dds", .data = texture}}, {}, {}, zip::Failure::kBadName, "sub./x.dds"},
      {"a name too long", {{.name = longName, .data = texture}}, {}, {}, zip::Failure::kBadName, longName},
      {"a UTF-8 name with a character GBK lacks",
       {{.name = "\xEA\xB0\x80.dds", .data = texture, .flags = kUtf8}}, {}, {}, zip::Failure::kBadName,
       "\xEA\xB0\x80.dds"},
      {"GBK bytes flagged as UTF-8", {{.name = "原文件.dds"_gbk, .data = texture, .flags = kUtf8}}, {}, {},
       zip::Failure::kBadName, "原文件.dds"_gbk},
  };
  // A local header that is not where the directory says.
  Bytes moved = BuildZip({{.name = "first.dds", .data = first}, {.name = "second.dds", .data = texture}});
  const size_t second = 30 + 9 + ziptest::Deflate(first).size();
  ASSERT_EQ(moved[second], 'P');
  moved[second] = 'Q';

  for (size_t k = 0; k <= cases.size(); ++k) {
    const bool last = k == cases.size();
    SCOPED_TRACE(last ? "a local header that is not where the directory says" : cases[k].what);
    TestFolder t;
    Case c = last ? Case{"", {}, {}, {}, zip::Failure::kDamaged, "second.dds"} : cases[k];
    if (last) {
      t.Write("a.zip", moved);
    } else {
      std::vector<Entry> entries = {{.name = "first.dds", .data = first}};
      entries.insert(entries.end(), c.entries.begin(), c.entries.end());
      t.Write("a.zip", BuildZip(entries));
    }
    t.Write("out/first.dds", Bytes(10, 'o'));
    for (const std::string& file : c.files) t.Write("out/" + file, Bytes(10, 'f'));
    for (const std::string& folder : c.folders) std::filesystem::create_directories(t.Root() / "out" / folder);
    const std::set<std::string> before = t.Tree();

    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.entry, c.entry);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(t.Tree(), before);
    EXPECT_EQ(t.Read("out/first.dds"), Bytes(10, 'o'));
    // The same from memory.
    const zip::Outcome fromMemory = zip::ExtractBytes(t.Read("a.zip"), t.Path("out"));
    EXPECT_EQ(fromMemory.failure, c.failure);
    EXPECT_EQ(t.Tree(), before);
  }
}

// An entry's data must inflate to exactly its declared size. More is a lie
// about the entry even when the CRC of the declared part agrees: it stops at
// that entry, and its partial file goes (the old one stays).
TEST(ZipExtraction, DataMustInflateToItsDeclaredSize) {
  const Bytes first = TextureLikeBytes(70'000, 7);
  const Bytes data = TextureLikeBytes(3'000'000, 8);  // several output buffers
  const uint32_t half = 1'500'000;
  const auto crcOf = [](const Bytes& b, size_t n) { return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(n))); };
  const struct {
    std::string what;
    Entry second;
  } cases[] = {
      {"more than declared, the declared part's CRC",
       {.name = "second.dds", .data = data, .crc = crcOf(data, half), .size = half}},
      {"less than declared", {.name = "second.dds", .data = data, .size = static_cast<uint32_t>(data.size() + 1)}},
      {"an empty entry that inflates to something", {.name = "second.dds", .data = data, .crc = 0u, .size = 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder t;
    t.Write("a.zip", BuildZip({{.name = "first.dds", .data = first}, c.second}));
    t.Write("out/second.dds", Bytes(10, 'o'));
    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.failure, zip::Failure::kDamaged);
    EXPECT_EQ(outcome.entry, "second.dds");
    EXPECT_EQ(outcome.written, 1);
    EXPECT_EQ(t.Read("out/first.dds"), first);
    EXPECT_EQ(t.Read("out/second.dds"), Bytes(10, 'o'));
    EXPECT_EQ(t.Tree(), (std::set<std::string>{"a.zip", "out", "out/first.dds", "out/second.dds"}));
  }
}

// Names as other tools write them: bsdtar's "./" entries, UTF-8 names with
// their flag, names given twice, and a name near the longest one a file can
// have, which the short temporary name of its replacement keeps writable.
TEST(ZipExtraction, NamesAsOtherToolsWriteThem) {
  TestFolder t;
  const Bytes a = TextureLikeBytes(5000, 9), b = TextureLikeBytes(6000, 10);
  const std::string longName = std::string(246, 'n') + ".dds";  // 250 characters
  t.Write("a.zip", BuildZip({
                       {.name = "./", .data = {}, .deflate = false},
                       {.name = "./sub/", .data = {}, .deflate = false},
                       {.name = "./sub/x.dds", .data = a},
                       {.name = "./sub/./y.dds", .data = b},
                       {.name = "\xE4\xB8\xAD\xE6\x96\x87.dds", .data = a, .flags = 1 << 11},  // UTF-8
                       {.name = "原文件.dds"_gbk, .data = b},                                     // GBK, unflagged
                       {.name = "twice.dds", .data = a},
                       {.name = "twice.dds", .data = b},
                       {.name = longName, .data = b},
                   }));
  t.Write("out/" + longName, Bytes(10, 'o'));
  const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.failure, zip::Failure::kNone);
  EXPECT_EQ(outcome.written, 9);
  EXPECT_EQ(t.Read("out/sub/x.dds"), a);
  EXPECT_EQ(t.Read("out/sub/y.dds"), b);
  EXPECT_EQ(t.Read("out/中文.dds"_gbk), a);
  EXPECT_EQ(t.Read("out/原文件.dds"_gbk), b);
  EXPECT_EQ(t.Read("out/twice.dds"), b);  // the later one stays
  EXPECT_EQ(t.Read("out/" + longName), b);
  EXPECT_EQ(t.Tree(), (std::set<std::string>{"a.zip", "out", "out/sub", "out/sub/x.dds", "out/sub/y.dds",
                                              "out/中文.dds"_gbk, "out/原文件.dds"_gbk, "out/twice.dds",
                                              "out/" + longName}));
}

// Archives laid out in ways real ones are: data put before the archive (a
// self-extracting stub), a directory too large to be held in memory at once,
// more entries than 16 bits count (ZIP64 end records); from a file and from
// memory alike.
TEST(ZipExtraction, ArchivesOfEveryLayout) {
  const Bytes a = TextureLikeBytes(3000, 11);
  Bytes stub(40'000, 'M');
  const Bytes plain = BuildZip({{.name = "x.dds", .data = a}, {.name = "sub/y.dds", .data = a}});
  stub.insert(stub.end(), plain.begin(), plain.end());
  std::vector<Entry> wide;  // a directory of about 33 MB
  for (int i = 0; i < 520; ++i) {
    wide.push_back({.name = "w" + std::to_string(i) + ".dds", .data = {static_cast<uint8_t>(i)}, .centralExtra = 65'535});
  }
  std::vector<Entry> many = {{.name = "x.dds", .data = a}};
  for (int i = 0; i < 65'600; ++i) many.push_back({.name = "dir/", .data = {}, .deflate = false});
  many.push_back({.name = "dir/y.dds", .data = a});
  const struct {
    std::string what;
    Bytes archive;
    int entries;
    std::vector<std::string> someFiles;
  } cases[] = {
      {"after a stub", stub, 2, {"x.dds", "sub/y.dds"}},
      {"a directory larger than memory holds at once", BuildZip(wide), 520, {"w0.dds", "w259.dds", "w519.dds"}},
      {"more entries than 16 bits count", BuildZip(many), 65'602, {"x.dds", "dir/y.dds"}},
  };
  ASSERT_GT(cases[1].archive.size(), 32u << 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder t;
    t.Write("a.zip", c.archive);
    const zip::Outcome fromFile = zip::ExtractFile(t.Path("a.zip"), t.Path("file"));
    const zip::Outcome fromMemory = zip::ExtractBytes(c.archive, t.Path("memory"));
    for (const zip::Outcome& outcome : {fromFile, fromMemory}) {
      EXPECT_EQ(outcome.result, 1);
      EXPECT_EQ(outcome.written, c.entries);
    }
    for (const std::string& name : c.someFiles) {
      EXPECT_EQ(t.Read("file/" + name), t.Read("memory/" + name)) << name;
      EXPECT_FALSE(t.Read("file/" + name).empty()) << name;
    }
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
