// The extraction core against Info-ZIP unzip, on archives that other tools
// make of generated folders: Info-ZIP zip, Python's zipfile (with the UTF-8
// flag, and GBK names without it), bsdtar (with its "./" entries, and GBK
// names) and 7-Zip, each deflated and stored. Every archive is extracted by
// `unzip -o` and by the core (natively) into folders that already hold a
// file, and the two trees must be the same, byte for byte, with the same file
// times. Where the core refuses an archive on purpose (a name Windows cannot
// hold, a character GBK lacks, a file and a folder of one name), unzip takes
// it and the core's folder must be exactly as it was.
//
// Where the two differ by design, and what is therefore not compared:
// - unflagged names are GBK, the program's code page; unzip writes their bytes
//   as they are, which are the same bytes here, so names are compared as
//   characters: GBK on our side, UTF-8 or GBK on unzip's as the tool wrote
//   them;
// - folder times and Unix permissions (unzip restores them from the archive;
//   the program has no use for either);
// - names that differ only in case: both write two files here (Windows would
//   have one, the later);
// - Info-ZIP zip of UTF-8 file names writes them unflagged: they are left out,
//   as such an archive names its files in another code page than the
//   program's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/zip/zip_extract.h"
#include "tests/zip/zip_builder.h"
#include "tests/zip/zip_test_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// iconv, apart from the program's own conversions, so that a fault in those
// cannot hide on both sides; empty when a character does not convert.
std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

// 2023-05-17 14:36:42, an even second, as every source file's time.
std::time_t SourceTime() {
  std::tm t{};
  t.tm_year = 123, t.tm_mon = 4, t.tm_mday = 17, t.tm_hour = 14, t.tm_min = 36, t.tm_sec = 42, t.tm_isdst = -1;
  return std::mktime(&t);
}

// --- generated folders -------------------------------------------------------

struct Item {
  std::string path;  // UTF-8, "/" between parts
  bool folder = false;
  ziptest::Bytes data;
};

struct Tree {
  std::vector<Item> items;
  std::string poison;  // what makes the core refuse it on purpose; empty for none
};

// Names of ordinary files and folders, Chinese ones included ("誠" ends in
// the byte of "\" in GBK), and a name of 250 characters.
const std::u8string_view kNames[] = {
    u8"a", u8"B", u8"tex", u8"Clarity_HUDAtlas", u8"with space", u8"纹理", u8"中文 名", u8"誠意", u8"界面美化",
    u8"ｆｕｌｌ", u8"pīnyīn", u8"x.y", u8"_", u8"0",
};
const std::u8string_view kExtensions[] = {u8"", u8".dds", u8".txt", u8".Zip", u8".tga"};

// Names the core refuses on purpose, each alone in an otherwise good folder;
// the last needs UTF-8 names (GBK lacks its characters).
const std::u8string_view kPoisons[] = {
    u8"a?b.txt", u8"trail.", u8"trail ", u8"CON.txt", u8"pipe|x.dds", u8"star*.dds", u8"lt<gt>", u8"q\"uote",
    u8"한글.txt",
};

class TreeMaker {
 public:
  explicit TreeMaker(unsigned seed) : random_(seed) {}

  Tree Make(bool poisoned, bool utf8Only) {
    Tree tree;
    Folder(tree, "", 0);
    if (pick(4) == 0) Add(tree, std::string(246, 'L') + ".dds", false);
    if (poisoned) {
      const size_t poisons = std::size(kPoisons) - (utf8Only ? 0 : 1) + 1;  // the last: a file-folder clash
      const size_t p = pick(poisons);
      if (p + 1 == poisons) {
        Add(tree, "Dup", true);
        Add(tree, "Dup/inner.txt", false);
        Add(tree, "sub-of-clash", true);
        Add(tree, "sub-of-clash/DUP", false);  // fine: another folder
        Add(tree, "dup", false);               // a file of the folder's name
        tree.poison = "a file and a folder of one name";
      } else {
        tree.poison = Utf8(kPoisons[p]);
        Add(tree, tree.poison, false);
      }
    }
    return tree;
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  void Folder(Tree& tree, const std::string& path, int depth) {
    std::set<std::string> taken;  // without regard to case, as Windows names
    const size_t count = depth == 0 ? 3 + pick(4) : pick(5);
    for (size_t i = 0; i < count; ++i) {
      const bool folder = depth < 3 && pick(3) == 0;
      std::string name = Utf8(kNames[pick(std::size(kNames))]);
      if (!folder) name += Utf8(kExtensions[pick(std::size(kExtensions))]);
      std::string key;
      for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!taken.insert(key).second) continue;
      const std::string full = path.empty() ? name : path + "/" + name;
      Add(tree, full, folder);
      if (folder) Folder(tree, full, depth + 1);  // maybe empty
    }
  }

  void Add(Tree& tree, const std::string& path, bool folder) {
    Item item{path, folder, {}};
    if (!folder) {
      const size_t kind = pick(4);
      const size_t size = kind == 0 ? 0 : kind == 1 ? 1 + pick(100) : 1000 + pick(90'000);
      item.data = ziptest::TextureLikeBytes(size, static_cast<uint32_t>(pick(1000)));
    }
    tree.items.push_back(std::move(item));
  }

  std::mt19937 random_;
};

// --- the tools -----------------------------------------------------------------

enum class Names { kUtf8, kGbk };

struct Maker {
  std::string name;
  Names onDisk;     // how the source folder's file names are written
  Names inArchive;  // how the tool stores them: UTF-8 with the flag, or GBK bytes without it
  std::string command;  // run in the source folder; OUT is the archive's path
};

std::string MakeArchiveScript() { return std::string(KELDRA_ZIP_TEST_DIR) + "/make_archive.py"; }

const std::vector<Maker>& Makers() {
  static const std::vector<Maker> makers = {
      {"Info-ZIP zip", Names::kGbk, Names::kGbk, "zip -q -r -X OUT ."},
      {"Info-ZIP zip, stored", Names::kGbk, Names::kGbk, "zip -q -r -X -0 OUT ."},
      {"Python zipfile, UTF-8 flag", Names::kUtf8, Names::kUtf8,
       "python3 '" + MakeArchiveScript() + "' . OUT utf8 deflate"},
      {"Python zipfile, GBK without the flag, stored", Names::kGbk, Names::kGbk,
       "python3 '" + MakeArchiveScript() + "' . OUT gbk store"},
      {"bsdtar", Names::kUtf8, Names::kUtf8, "bsdtar --format zip -cf OUT ."},
      {"bsdtar, GBK, stored", Names::kUtf8, Names::kGbk,
       "bsdtar --format zip --options zip:hdrcharset=CP936,zip:compression=store -cf OUT ."},
      {"7-Zip", Names::kUtf8, Names::kUtf8, "7zz a -tzip -bso0 -bsp0 OUT ."},
      {"7-Zip, stored", Names::kUtf8, Names::kUtf8, "7zz a -tzip -mx0 -bso0 -bsp0 OUT ."},
  };
  return makers;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool Shell(const std::string& command) { return std::system(("LC_ALL=C.UTF-8 " + command).c_str()) == 0; }

// --- folders compared ------------------------------------------------------------

struct Found {
  bool folder;
  ziptest::Bytes data;
  std::time_t time;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << (f.folder ? "folder" : "file of " + std::to_string(f.data.size()) + " bytes") << " at " << f.time;
}

// Everything below `root`, by name in UTF-8 (names on disk read as `names`).
std::map<std::string, Found> Contents(const fs::path& root, Names names) {
  std::map<std::string, Found> found;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const std::string onDisk = fs::relative(item.path(), root).generic_string();
    const std::string name = names == Names::kGbk ? Convert(onDisk, "UTF-8", "GBK") : onDisk;
    EXPECT_FALSE(name.empty()) << "a name that is not " << (names == Names::kGbk ? "GBK" : "UTF-8") << ": " << onDisk;
    struct stat st {};
    stat(item.path().c_str(), &st);
    Found f{item.is_directory(), {}, item.is_directory() ? 0 : st.st_mtime};  // folder times: unzip's own
    if (!f.folder) {
      std::ifstream in(item.path(), std::ios::binary);
      f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    found[name] = std::move(f);
  }
  return found;
}

void WriteTree(const Tree& tree, const fs::path& root, Names names) {
  fs::create_directories(root);
  for (const Item& item : tree.items) {
    const std::string onDisk = names == Names::kGbk ? Convert(item.path, "GBK", "UTF-8") : item.path;
    ASSERT_FALSE(onDisk.empty()) << item.path;
    const fs::path path = root / onDisk;
    if (item.folder) {
      fs::create_directories(path);
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(item.data.data()), static_cast<std::streamsize>(item.data.size()));
  }
  const std::time_t when = SourceTime();
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, item.path().c_str(), times, 0);
  }
}

class ZipDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"unzip", "zip", "python3", "bsdtar", "7zz"}) {
      ASSERT_TRUE(Shell(std::string("command -v ") + tool + " > /dev/null"))
          << tool << " is missing: scripts/setup.sh installs it";
    }
  }

  // One archive of `tree` by `maker`, extracted both ways and compared.
  void Compare(const Tree& tree, const Maker& maker, const std::string& label) {
    SCOPED_TRACE(label + ", " + maker.name + (tree.poison.empty() ? "" : ", refused for " + tree.poison));
    ziptest::TestFolder t;
    const fs::path source = t.Root() / "source", archive = t.Root() / "a.zip";
    WriteTree(tree, source, maker.onDisk);
    std::string command = maker.command;
    command.replace(command.find("OUT"), 3, Quoted(archive));
    ASSERT_TRUE(Shell("cd " + Quoted(source) + " && " + command)) << command;

    // Both into folders that already hold a file.
    const ziptest::Bytes kept = {'k', 'e', 'p', 't'};
    for (const char* side : {"unzip", "ours"}) {
      t.Write(std::string(side) + "/kept.txt", kept);
      // One time on both sides, whichever second each was written in.
      const timespec times[2] = {{SourceTime(), 0}, {SourceTime(), 0}};
      utimensat(AT_FDCWD, (t.Root() / side / "kept.txt").c_str(), times, 0);
    }
    const auto before = Contents(t.Root() / "ours", Names::kGbk);
    ASSERT_TRUE(Shell("unzip -o -qq " + Quoted(archive) + " -d " + Quoted(t.Root() / "unzip")))
        << "unzip refused what " << maker.name << " made";
    const zip::Outcome outcome = zip::ExtractFile(archive.string(), (t.Root() / "ours").string());

    std::map<std::string, Found> theirs = Contents(t.Root() / "unzip", maker.inArchive);
    std::map<std::string, Found> ours = Contents(t.Root() / "ours", Names::kGbk);
    if (tree.poison.empty()) {
      EXPECT_EQ(outcome.result, 1) << "stopped at " << outcome.entry;
      EXPECT_EQ(ours, theirs);
      // Every file of the source is there (unzip could miss one too).
      for (const Item& item : tree.items) EXPECT_TRUE(ours.count(item.path)) << item.path;
    } else {
      EXPECT_EQ(outcome.result, 0);
      EXPECT_EQ(outcome.written, 0);
      EXPECT_EQ(ours, before);
      EXPECT_GT(theirs.size(), before.size());
    }
  }
};

TEST_F(ZipDifferential, GeneratedFoldersByEveryTool) {
  // Eleven folders: the first six good, the rest each with one name the core
  // refuses; every tool archives every one of them.
  const int kFolders = 11;
  int archives = 0;
  for (int seed = 1; seed <= kFolders; ++seed) {
    for (const Maker& maker : Makers()) {
      const bool utf8Only = maker.onDisk == Names::kUtf8 && maker.inArchive == Names::kUtf8;
      const Tree tree = TreeMaker(static_cast<unsigned>(seed)).Make(seed > 6, utf8Only);
      Compare(tree, maker, "folder " + std::to_string(seed));
      ++archives;
      if (HasFailure()) return;  // one reproducible case is enough to read
    }
  }
  EXPECT_EQ(archives, kFolders * static_cast<int>(Makers().size()));
}

// One folder with every kind of name in it, so that each tool shows each.
TEST_F(ZipDifferential, EveryKindOfNameByEveryTool) {
  Tree tree;
  for (const auto name : kNames) {
    tree.items.push_back({"folder " + Utf8(name), true, {}});
    tree.items.push_back({"folder " + Utf8(name) + "/" + Utf8(name) + ".dds", false, ziptest::TextureLikeBytes(5000, 1)});
  }
  tree.items.push_back({"empty folder", true, {}});
  tree.items.push_back({"empty file", false, {}});
  tree.items.push_back({std::string(246, 'L') + ".dds", false, ziptest::TextureLikeBytes(70'000, 2)});
  tree.items.push_back({"deep", true, {}});
  tree.items.push_back({"deep/er", true, {}});
  tree.items.push_back({"deep/er/est.txt", false, {'d'}});
  for (const Maker& maker : Makers()) Compare(tree, maker, "every kind of name");
}

}  // namespace
