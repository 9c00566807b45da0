// Whole-file writes and reads. Paths are GBK texts, converted with code page
// 936 and opened through the wide functions, so names such as "原文件.Zip" are
// right whatever the system's ANSI code page is.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cwctype>
#include <mutex>
#include <set>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/temporary_names.h"

namespace rt {
namespace {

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

bool IsWideFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Our temporary files that earlier runs left in a folder: deleted once per
// folder and process, before this process makes its first one there, so a
// file of our own still being written is never among them.
void RemoveLeftoverTemporaries(const std::wstring& folder) {
  static std::mutex lock;
  static std::set<std::wstring> cleaned;
  std::wstring key = folder;
  for (wchar_t& c : key) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  std::lock_guard<std::mutex> hold(lock);
  if (!cleaned.insert(key).second) return;
  WIN32_FIND_DATAW found;
  const UniqueFind search(FindFirstFileW((folder + L"~kd*.tmp").c_str(), &found));
  if (!search) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsTemporaryFileName(WideToGbk(found.cFileName))) continue;
    // One another copy of the program is writing is open without sharing:
    // the delete fails and it stays.
    DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(search.Get(), &found));
}

}  // namespace

UniqueHandle CreateTemporaryBeside(std::string_view target, std::wstring& path) {
  path.clear();
  if (target.empty()) return {};
  const std::wstring wide = GbkToWide(target);
  // The folder with its separator, or nothing for a name in the current one.
  const size_t cut = wide.find_last_of(L"\\/");
  const std::wstring folder = cut == std::wstring::npos ? std::wstring() : wide.substr(0, cut + 1);
  RemoveLeftoverTemporaries(folder);
  // The serial is shared by the whole process, so threads writing in one
  // folder do not meet; CREATE_NEW passes over a name that is taken (another
  // copy of the program, or a leftover that could not be deleted).
  static std::atomic<unsigned> serial{1};
  for (int tries = 0; tries < 1000; ++tries) {
    const std::wstring candidate = folder + GbkToWide(TemporaryFileName(serial.fetch_add(1)));
    UniqueHandle file(
        CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      path = candidate;
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

int WriteBytesToFile(std::string_view path, std::initializer_list<std::span<const uint8_t>> pieces) {
  if (path.empty()) return 0;
  UniqueHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return 0;
  for (std::span<const uint8_t> piece : pieces) {
    if (!WriteAll(file.Get(), piece)) return 0;
  }
  return 1;
}

std::vector<uint8_t> ReadWholeFile(std::string_view path) {
  if (path.empty()) return {};
  UniqueHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
  FileReplacement file(path, {});
  for (std::span<const uint8_t> piece : pieces) {
    if (!file.Write(piece)) return 0;
  }
  return file.Commit() ? 1 : 0;
}

FileReplacement::FileReplacement(std::string_view path, Options options) : options_(options) {
  if (path.empty()) {
    failed_ = true;
    return;
  }
  target_ = GbkToWide(path);
  // The temporary file is in the target's folder, so the move is a rename on
  // one volume: a reader sees the old file or the new one, and a failure
  // anywhere leaves the old one as it was.
  file_ = CreateTemporaryBeside(path, temp_);
  if (!file_) failed_ = true;
}

FileReplacement::~FileReplacement() {
  file_.Reset();  // closed before its file can be deleted
  if (!temp_.empty() && !committed_) DeleteFileW(temp_.c_str());
}

bool FileReplacement::Opened() const { return file_.Valid(); }

bool FileReplacement::Write(std::span<const uint8_t> bytes) {
  if (failed_ || !file_) return false;
  if (!WriteAll(file_.Get(), bytes)) failed_ = true;
  return !failed_;
}

void FileReplacement::SetWriteTime(const LocalTime& time) {
  if (failed_ || !file_) return;
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(time.year);
  local.wMonth = static_cast<WORD>(time.month);
  local.wDay = static_cast<WORD>(time.day);
  local.wHour = static_cast<WORD>(time.hour);
  local.wMinute = static_cast<WORD>(time.minute);
  local.wSecond = static_cast<WORD>(time.second);
  // The local time of the date itself (its own daylight saving rule), not of
  // today; an impossible date leaves the time of writing.
  SYSTEMTIME utc;
  FILETIME written;
  if (TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) && SystemTimeToFileTime(&utc, &written)) {
    SetFileTime(file_.Get(), nullptr, nullptr, &written);
  }
}

bool FileReplacement::Commit() {
  if (failed_ || !file_ || committed_) return false;
  bool ok = !options_.flush || FlushFileBuffers(file_.Get());
  file_.Reset();
  if (!ok) {
    failed_ = true;
    return false;
  }
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  // A folder is never replaced by a file; a read-only file only when asked
  // (Windows refuses to move over either; Wine does not, so say it here).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ok = false;
  if (readOnly && !options_.replaceReadOnly) ok = false;
  if (ok && readOnly) ok = SetFileAttributesW(target_.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (ok) {
    DWORD flags = MOVEFILE_REPLACE_EXISTING | (options_.flush ? MOVEFILE_WRITE_THROUGH : 0);
    ok = MoveFileExW(temp_.c_str(), target_.c_str(), flags);
    if (!ok && readOnly) SetFileAttributesW(target_.c_str(), attributes);  // as it was
  }
  if (!ok) {
    failed_ = true;
    return false;
  }
  committed_ = true;
  return true;
}

bool FileHeldOpen(std::string_view path) {
  if (path.empty()) return false;
  // Replacing a file needs delete access to it; a holder that shares no
  // delete (or no write) access makes that open fail with a sharing
  // violation, whatever the file's attributes.
  UniqueHandle file(CreateFileW(GbkToWide(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file) return false;
  const DWORD error = GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool CreateFolders(std::string_view path) {
  if (path.empty()) return false;
  const std::wstring wide = GbkToWide(path);
  if (IsWideFolder(wide)) return true;
  // Each folder on the way down, from the first below the root. (Separators
  // are looked for in the wide text, where a double-byte character can no
  // longer hide one.) Prefixes that cannot be made (a drive, a server's
  // share) are passed over; only the whole path decides.
  for (size_t i = 1; i < wide.size(); ++i) {
    if ((wide[i] == L'\\' || wide[i] == L'/') && wide[i - 1] != L'\\' && wide[i - 1] != L'/' && wide[i - 1] != L':') {
      const std::wstring prefix = wide.substr(0, i);
      if (!IsWideFolder(prefix)) CreateDirectoryW(prefix.c_str(), nullptr);
    }
  }
  if (!IsWideFolder(wide)) CreateDirectoryW(wide.c_str(), nullptr);
  return IsWideFolder(wide);
}

ReadableFile::ReadableFile(std::string_view path) {
  if (path.empty()) {
    missing_ = true;
    return;
  }
  // Others may read and even replace the file meanwhile, as with any file
  // the program only reads.
  UniqueHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    missing_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return;
  }
  LARGE_INTEGER size;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || !GetFileInformationByHandle(file.Get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return;
  }
  size_ = static_cast<uint64_t>(size.QuadPart);
  file_ = std::move(file);
}

ReadableFile::~ReadableFile() = default;

int64_t ReadableFile::ReadAt(uint64_t offset, std::span<uint8_t> to) {
  if (!file_) return -1;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min(to.size(), kChunk));
  if (!ReadFile(file_.Get(), to.data(), want, &got, &at)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return got;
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

bool IsFolder(std::string_view path) { return !path.empty() && IsWideFolder(GbkToWide(path)); }

}  // namespace rt
