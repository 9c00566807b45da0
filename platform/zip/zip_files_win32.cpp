// The file side of extraction on Windows, over the run time's files.
#include "platform/runtime/runtime.h"
#include "platform/zip/zip_files.h"

namespace zip::files {

const char kSeparator = '\\';

namespace {

class FileReader : public Reader {
 public:
  explicit FileReader(std::string_view path) : file_(path) {}
  const rt::ReadableFile& File() const { return file_; }
  uint64_t Size() const override { return file_.Size(); }
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> to) override { return file_.ReadAt(offset, to); }

 private:
  rt::ReadableFile file_;
};

class FileReplacement : public Replacement {
 public:
  explicit FileReplacement(std::string_view path) : file_(path, {.replaceReadOnly = true, .flush = false}) {}
  bool Opened() const { return file_.Opened(); }
  bool Write(std::span<const uint8_t> bytes) override { return file_.Write(bytes); }
  bool Commit(const Timestamp& t) override {
    file_.SetWriteTime({t.year, t.month, t.day, t.hour, t.minute, t.second});
    return file_.Commit();
  }

 private:
  rt::FileReplacement file_;
};

}  // namespace

std::unique_ptr<Reader> OpenReader(std::string_view path, bool* missing) {
  auto reader = std::make_unique<FileReader>(path);
  *missing = reader->File().Missing();
  if (!reader->File().Opened()) return nullptr;
  return reader;
}

Target Inspect(std::string_view path) {
  if (!rt::PathExists(path)) return Target::kAbsent;
  if (rt::IsFolder(path)) return Target::kFolder;
  return rt::FileHeldOpen(path) ? Target::kHeldOpen : Target::kFile;
}

bool MakeFolders(std::string_view path) { return rt::CreateFolders(path); }

std::unique_ptr<Replacement> BeginReplacement(std::string_view path) {
  auto file = std::make_unique<FileReplacement>(path);
  if (!file->Opened()) return nullptr;
  return file;
}

}  // namespace zip::files
