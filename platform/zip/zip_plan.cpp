#include "platform/zip/zip_plan.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "platform/runtime/gbk_scan.h"
#include "platform/zip/zip_names.h"

namespace zip {
namespace {

constexpr uLong kEncrypted = 1u << 0;
constexpr uLong kUtf8Name = 1u << 11;
constexpr uint64_t kLocalHeader = 30;

// The folder's path with a separator after it, unless it already ends in one
// (looked for character by character: a double-byte character may end in
// 0x5C).
std::string FolderPrefix(std::string_view folder) {
  std::string prefix(folder);
  const size_t last = std::max(rt::FindLastGbkChar(folder, '\\'), rt::FindLastGbkChar(folder, '/'));
  if (last == std::string_view::npos || last + 1 != folder.size()) prefix += files::kSeparator;
  if (folder.empty()) prefix.clear();
  return prefix;
}

// Where an entry's bytes lie in the archive, from its local header to the end
// of its data.
struct Span {
  uint64_t start, end;
  size_t entry;
};

// What a name below the folder stands for, as far as the archive and the disk
// have told so far.
enum class Kind { kFile, kFolder };

class Checker {
 public:
  Checker(std::string_view folder) : folder_(folder), prefix_(FolderPrefix(folder)) {}

  // Places the entry among the names seen; a folder the entry needs is noted
  // in `folders` when it is new.
  std::optional<Failure> Place(const EntryPath& path, Planned& entry, std::vector<std::string>& folders) {
    std::string key, relative;
    const size_t folderParts = entry.folder ? path.parts.size() : path.parts.size() - 1;
    for (size_t i = 0; i < path.parts.size(); ++i) {
      if (i > 0) {
        key += '/';
        relative += files::kSeparator;
      }
      key += FoldCase(path.parts[i]);
      relative += path.parts[i];
      if (i < folderParts) {
        auto [at, added] = seen_.try_emplace(key, Kind::kFolder);
        if (at->second == Kind::kFile) return Failure::kFolder;
        if (added) folders.push_back(prefix_ + relative);
        if (i + 1 == folderParts && !entry.folder) entry.parent = prefix_ + relative;
      }
    }
    entry.target = path.parts.empty() ? folder_ : prefix_ + relative;
    if (!entry.folder) {
      auto [at, added] = seen_.try_emplace(key, Kind::kFile);
      if (at->second == Kind::kFolder) return Failure::kWrite;
    }
    return std::nullopt;
  }

 private:
  std::string folder_;
  std::string prefix_;
  std::unordered_map<std::string, Kind> seen_;  // relative paths, case folded, "/" between parts
};

// The entry's name in GBK and its path, or why it is refused.
std::optional<Outcome> ReadName(std::string_view stored, uLong flags, std::string& name,
                                std::optional<EntryPath>& path) {
  name.assign(stored);
  if (flags & kUtf8Name) {
    std::optional<std::string> gbk = Utf8NameToGbk(stored);
    if (!gbk) return Stop(Failure::kBadName, name);
    name = std::move(*gbk);
  }
  NameFault fault = NameFault::kNone;
  path = SafeEntryPath(name, &fault);
  if (!path) return Stop(fault == NameFault::kCannotHold ? Failure::kBadName : Failure::kUnsafeName, name);
  return std::nullopt;
}

// Opens the entry to find its data behind its local header (minizip checks
// the header against the directory as it goes): the span of its bytes.
std::optional<Span> LocateData(unzFile zip, const unz_file_info64& info, uint64_t archiveSize, Planned& entry) {
  if (unzOpenCurrentFile2(zip, nullptr, nullptr, 1) != UNZ_OK) return std::nullopt;
  const uint64_t dataStart = unzGetCurrentFileZStreamPos64(zip);
  const int localExtra = unzGetLocalExtrafield(zip, nullptr, 0);
  unzCloseCurrentFile(zip);
  const uint64_t header = kLocalHeader + info.size_filename + static_cast<uint64_t>(std::max(localExtra, 0));
  if (localExtra < 0 || dataStart < header || dataStart > archiveSize ||
      info.compressed_size > archiveSize - dataStart) {
    return std::nullopt;
  }
  entry.dataStart = dataStart;
  return Span{dataStart - header, dataStart + info.compressed_size, 0};
}

// An entry whose bytes overlap another entry's, the later of the two in the
// archive; nothing when none do.
std::optional<size_t> FindOverlap(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start != b.start ? a.start < b.start : a.entry < b.entry; });
  std::optional<size_t> found;
  Span furthest{0, 0, 0};  // of the spans before, the one that ends last
  for (const Span& span : spans) {
    if (span.start < furthest.end) {
      const size_t later = std::max(span.entry, furthest.entry);
      found = std::min(found.value_or(later), later);
    }
    if (span.end > furthest.end) furthest = span;
  }
  return found;
}

}  // namespace

Outcome Stop(Failure failure, std::string entry, int written) {
  return Outcome{failure == Failure::kNoArchive ? -1 : 0, failure, std::move(entry), written};
}

std::optional<Outcome> Plan(unzFile zip, Source& source, std::string_view folder, std::vector<Planned>& plan) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return Stop(Failure::kNotZip);
  if (global.number_entry == 0) return std::nullopt;
  Checker checker(folder);
  std::vector<Span> spans;
  std::vector<std::vector<std::string>> newFolders;  // per entry, the folders it is first to need
  uint64_t total = 0;
  std::vector<char> stored(0x10000);  // a name's length is 16 bits: never cut
  source.ReadAheadForHeaders(true);
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, stored.data(), static_cast<uLong>(stored.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
      return Stop(Failure::kNotZip);
    }
    Planned entry;
    std::optional<EntryPath> path;
    const std::string_view storedName(stored.data(), std::min<size_t>(info.size_filename, stored.size()));
    if (std::optional<Outcome> refused = ReadName(storedName, info.flag, entry.name, path)) return refused;
    if ((info.flag & kEncrypted) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
      return Stop(Failure::kUnsupported, entry.name);
    }
    entry.folder = path->folder;
    entry.size = info.uncompressed_size;
    entry.compressedSize = info.compressed_size;
    entry.crc = static_cast<uint32_t>(info.crc);
    entry.deflated = info.compression_method == Z_DEFLATED;
    const tm_unz& t = info.tmu_date;
    entry.time = {t.tm_year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    std::optional<Span> span = LocateData(zip, info, source.Size(), entry);
    if (!span || (!entry.folder && !entry.deflated && entry.compressedSize != entry.size)) {
      return Stop(Failure::kDamaged, entry.name);
    }
    span->entry = plan.size();
    spans.push_back(*span);
    if (!entry.folder) {
      total += std::min(entry.size, kMaxTotalSize + 1);
      if (total > kMaxTotalSize) return Stop(Failure::kTooLarge, entry.name);
    }
    newFolders.emplace_back();
    if (std::optional<Failure> clash = checker.Place(*path, entry, newFolders.back())) {
      return Stop(*clash, entry.name);
    }
    plan.push_back(std::move(entry));
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return Stop(Failure::kNotZip);
  if (std::optional<size_t> overlapping = FindOverlap(std::move(spans))) {
    return Stop(Failure::kDamaged, plan[*overlapping].name);
  }
  // Last, what is on disk already, in archive order: each folder once (a
  // folder entry's own name among them), and each file.
  for (size_t i = 0; i < plan.size(); ++i) {
    const Planned& entry = plan[i];
    for (const std::string& needed : newFolders[i]) {
      const files::Target there = files::Inspect(needed);
      if (there != files::Target::kAbsent && there != files::Target::kFolder) return Stop(Failure::kFolder, entry.name);
    }
    if (entry.folder) continue;
    switch (files::Inspect(entry.target)) {
      case files::Target::kHeldOpen:
        return Stop(Failure::kHeldOpen, entry.name);
      case files::Target::kFolder:
        return Stop(Failure::kWrite, entry.name);
      case files::Target::kFile:
      case files::Target::kAbsent:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace zip
