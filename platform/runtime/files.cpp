// Whole-file writes and reads. Paths are GBK texts, converted with code page
// 936 and opened through the wide functions, so names such as "原文件.Zip" are
// right whatever the system's ANSI code page is.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"

namespace rt {
namespace {

class UniqueFile {
 public:
  explicit UniqueFile(HANDLE handle) : handle_(handle) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() {
    if (Valid()) CloseHandle(handle_);
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// WriteFile and ReadFile take a 32-bit count; larger pieces go in chunks.
constexpr size_t kChunk = 1u << 30;

bool WriteAll(HANDLE file, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    DWORD want = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace

int WriteBytesToFile(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces) {
  if (path.empty()) return 0;
  UniqueFile file(CreateFileW(GbkToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return 0;
  for (std::span<const uint8_t> piece : pieces) {
    if (!WriteAll(file.Get(), piece)) return 0;
  }
  return 1;
}

std::vector<uint8_t> ReadWholeFile(std::string_view path) {
  if (path.empty()) return {};
  UniqueFile file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return {};
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    return {};
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD want = static_cast<DWORD>(std::min(bytes.size() - done, kChunk));
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr)) return {};
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

int ReplaceFileWhole(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces) {
  if (path.empty()) return 0;
  const std::wstring target = GbkToWide(path);
  // A read-only file is not to be written, as for a plain write. (Windows
  // refuses to move over one anyway; Wine does not, so say it here.)
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    return 0;
  }
  // The new content goes to a file of its own beside the target (same folder,
  // so the move below is a rename on one volume), which then takes the
  // target's place in one step: a reader sees the old file or the new one,
  // and a failure anywhere leaves the old one as it was.
  const std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetCurrentThreadId()) + L".tmp";
  bool written = false;
  {
    UniqueFile file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return 0;
    written = true;
    for (std::span<const uint8_t> piece : pieces) {
      if (!WriteAll(file.Get(), piece)) {
        written = false;
        break;
      }
    }
    if (written && !FlushFileBuffers(file.Get())) written = false;
  }
  if (written && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 1;
  }
  DeleteFileW(temp.c_str());
  return 0;
}

bool RemoveFile(std::string_view path) {
  if (path.empty()) return false;
  return DeleteFileW(GbkToWide(path).c_str()) != FALSE;
}

bool PathExists(std::string_view path) {
  if (path.empty()) return false;
  // GetFileAttributesW takes the path literally; a search (FindFirstFile)
  // would treat "*" and "?" in a typed-in folder as a pattern.
  return GetFileAttributesW(GbkToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace rt
