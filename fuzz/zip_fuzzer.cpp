// Archives, as hostile as they come, through the ZIP extraction core into a
// temporary folder (cleaned after every input): once from memory, then from
// a file into the same folder, as a second install of the same pack writes
// over the first; and the bytes as an entry name through the name check.
//
// The target folder is two levels below the temporary root, so that a name
// that climbs out ("../x", "..\x", "a/../../x") would land somewhere this
// target looks. Checked beside the sanitizers: nothing is ever written
// outside the target folder; no temporary file of a replacement is left
// behind; an archive refused before writing (not a ZIP, an unsafe name or one
// Windows cannot hold, an unsupported entry, more than the size bound) leaves
// no trace at all; the result and the reason agree; an archive extracted
// whole extracts whole again over itself; a name the check lets through has
// parts that stay below the folder and that Windows can hold; a UTF-8 name
// taken into GBK shows the same characters; case folding keeps a name's
// length and folds a folded name to itself.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/gbk.h"
#include "platform/runtime/gbk_scan.h"
#include "platform/runtime/temporary_names.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_names.h"
#include "tests/zip/zip_test_folder.h"

namespace {

namespace fs = std::filesystem;

// The temporary root, made once per process; its destructor removes it when
// the run ends.
ziptest::TestFolder& Root() {
  static ziptest::TestFolder* root = [] {
    // A few kilobytes can inflate to many megabytes, and an archive can name
    // the same data many times: every file is held to 16 MB (the write past
    // it fails as a full disk would, instead of the signal ending the run).
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16u << 20, 16u << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return new ziptest::TestFolder;
  }();
  return *root;
}

void Clear(const ziptest::TestFolder& root) {
  std::error_code ignored;
  for (const auto& item : fs::directory_iterator(root.Root(), ignored)) fs::remove_all(item.path(), ignored);
}

bool RefusedBeforeWriting(zip::Failure failure) {
  return failure == zip::Failure::kNotZip || failure == zip::Failure::kUnsafeName ||
         failure == zip::Failure::kBadName || failure == zip::Failure::kUnsupported ||
         failure == zip::Failure::kHeldOpen || failure == zip::Failure::kTooLarge;
}

void CheckOutcome(const zip::Outcome& outcome) {
  FUZZ_CHECK(outcome.result == 1 || outcome.result == 0, "a result other than 1 or 0 for an archive that exists");
  FUZZ_CHECK((outcome.result == 1) == (outcome.failure == zip::Failure::kNone), "the result and the reason disagree");
  FUZZ_CHECK(outcome.written >= 0, "a negative count");
}

// Everything below the root: the archive file, the folder above the target
// and the target's own tree, nothing else, and no replacement's temporary.
void CheckTree(const ziptest::TestFolder& root) {
  for (const std::string& item : root.Tree()) {
    const bool allowed = item == "archive.zip" || item == "above" || item == "above/out" || item.starts_with("above/out/");
    FUZZ_CHECK(allowed, ("written outside the target folder: " + item).c_str());
    FUZZ_CHECK(!rt::IsTemporaryFileName(fs::path(item).filename().string()),
               ("a replacement's temporary file was left: " + item).c_str());
    const fs::file_status status = fs::symlink_status(root.Root() / item);
    FUZZ_CHECK(fs::is_regular_file(status) || fs::is_directory(status), "something other than files and folders");
  }
}

void CheckName(std::string_view name) {
  const std::optional<zip::EntryPath> path = zip::SafeEntryPath(name);
  if (!path) return;
  FUZZ_CHECK(!path->parts.empty() || path->folder, "a file entry without a name");
  for (const std::string& part : path->parts) {
    FUZZ_CHECK(!part.empty(), "an empty part");
    FUZZ_CHECK(part.find_first_not_of(". ") != std::string::npos, "a part of dots and spaces only");
    FUZZ_CHECK(part.find_first_of(std::string_view("/:\0", 3)) == std::string::npos, "a separator, drive or zero in a part");
    FUZZ_CHECK(part.back() != '.' && part.back() != ' ', "a part Windows would trim");
    // "|" can be the second byte of a double-byte character (DC 7C): only a
    // "|" of its own is one Windows cannot hold. The others are below 0x40,
    // which no double-byte character holds.
    FUZZ_CHECK(part.find_first_of("<>\"?*") == std::string::npos && rt::FindGbkChar(part, '|') == std::string::npos,
               "a character Windows cannot hold in a part");
    FUZZ_CHECK(part.size() <= 2 * 255, "a part longer than Windows holds");
  }
  const std::string folded = zip::FoldCase(name);
  FUZZ_CHECK(folded.size() == name.size() && zip::FoldCase(folded) == folded, "case folding changed its own result");
  if (const std::optional<std::string> gbk = zip::Utf8NameToGbk(name)) {
    // Back to UTF-8 through the wide form: the same bytes.
    std::string back;
    for (const wchar_t w : GbkToWide(*gbk)) {
      const auto c = static_cast<char32_t>(w);
      if (c < 0x80) {
        back += static_cast<char>(c);
      } else if (c < 0x800) {
        back += static_cast<char>(0xC0 | (c >> 6));
        back += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        back += static_cast<char>(0xE0 | (c >> 12));
        back += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        back += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    FUZZ_CHECK(back == name, "a UTF-8 name taken into GBK shows other characters");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ziptest::TestFolder& root = Root();
  Clear(root);
  fs::create_directory(root.Root() / "above");
  const std::string folder = root.Path("above/out");

  const zip::Outcome fromMemory = zip::ExtractBytes(bytes, folder);
  CheckOutcome(fromMemory);
  CheckTree(root);
  if (RefusedBeforeWriting(fromMemory.failure)) {
    FUZZ_CHECK(!fs::exists(root.Root() / "above/out") && fromMemory.written == 0, "a refused archive wrote something");
  }

  // The same archive from a file, over what the first extraction left.
  root.Write("archive.zip", ziptest::Bytes(bytes.begin(), bytes.end()));
  const zip::Outcome fromFile = zip::ExtractFile(root.Path("archive.zip"), folder);
  CheckOutcome(fromFile);
  CheckTree(root);
  if (fromMemory.result == 1) {
    FUZZ_CHECK(fromFile.result == 1 && fromFile.written == fromMemory.written,
               "an archive extracted whole did not extract whole over itself");
  }

  CheckName(std::string_view(reinterpret_cast<const char*>(data), size));
  Clear(root);
  return 0;
}
