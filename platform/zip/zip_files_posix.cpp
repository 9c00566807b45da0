// The file side of extraction on the host (the native build: tests under
// sanitizers and the benchmark). Path bytes are taken as they are; POSIX has
// no read-only bit that blocks a rename and no sharing modes, so no target is
// ever held open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/runtime/temporary_names.h"
#include "platform/zip/zip_files.h"

namespace zip::files {

const char kSeparator = '/';

namespace {

class FileReader : public Reader {
 public:
  FileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileReader() override { close(fd_); }
  uint64_t Size() const override { return size_; }
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> to) override {
    for (;;) {
      ssize_t got = pread(fd_, to.data(), to.size(), static_cast<off_t>(offset));
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }

 private:
  int fd_;
  uint64_t size_;
};

// The entry's local time as a time stamp. The entries of one archive mostly
// share a few times, and each conversion looks at the time zone file again:
// the last one is kept.
std::time_t LocalTime(const Timestamp& t) {
  thread_local Timestamp lastTime{};
  thread_local std::time_t last = static_cast<std::time_t>(-1);
  auto same = [&](const Timestamp& a) {
    return a.year == t.year && a.month == t.month && a.day == t.day && a.hour == t.hour && a.minute == t.minute &&
           a.second == t.second;
  };
  if (same(lastTime) && last != static_cast<std::time_t>(-1)) return last;
  std::tm local{};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;
  local.tm_mday = t.day;
  local.tm_hour = t.hour;
  local.tm_min = t.minute;
  local.tm_sec = t.second;
  local.tm_isdst = -1;
  lastTime = t;
  last = std::mktime(&local);
  return last;
}

class FileReplacement : public Replacement {
 public:
  // Under a temporary name of ours in the target's folder, as on Windows
  // (the leftovers of killed runs are not looked for here).
  explicit FileReplacement(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> serial{1};
    const size_t cut = target_.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : target_.substr(0, cut + 1);
    for (int tries = 0; tries < 1000 && fd_ < 0; ++tries) {
      temp_ = folder + rt::TemporaryFileName(serial.fetch_add(1));
      fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) temp_.clear();
  }
  ~FileReplacement() override {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
  }
  bool Opened() const { return fd_ >= 0; }
  bool Write(std::span<const uint8_t> bytes) override {
    while (!bytes.empty() && fd_ >= 0) {
      ssize_t put = write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes = bytes.subspan(static_cast<size_t>(put));
    }
    return fd_ >= 0;
  }
  bool Commit(const Timestamp& t) override {
    if (fd_ < 0) return false;
    const std::time_t when = LocalTime(t);
    if (when != static_cast<std::time_t>(-1)) {
      const timespec times[2] = {{when, 0}, {when, 0}};
      futimens(fd_, times);
    }
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    // rename() itself refuses to put a file over a folder.
    committed_ = closed && rename(temp_.c_str(), target_.c_str()) == 0;
    return committed_;
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<Reader> OpenReader(std::string_view path, bool* missing) {
  *missing = false;
  const std::string name(path);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT || errno == ENOTDIR;
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<FileReader>(fd, static_cast<uint64_t>(st.st_size));
}

Target Inspect(std::string_view path) {
  struct stat st;
  if (lstat(std::string(path).c_str(), &st) != 0) return Target::kAbsent;
  return S_ISDIR(st.st_mode) ? Target::kFolder : Target::kFile;
}

bool MakeFolders(std::string_view path) {
  if (path.empty()) return false;
  const std::string full(path);
  for (size_t i = 1; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '/') mkdir(full.substr(0, i).c_str(), 0755);
  }
  struct stat st;
  return stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::unique_ptr<Replacement> BeginReplacement(std::string_view path) {
  auto file = std::make_unique<FileReplacement>(std::string(path));
  if (!file->Opened()) return nullptr;
  return file;
}

}  // namespace zip::files
