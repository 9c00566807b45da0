// Folders and files as a test under Wine meets them: the test program's own
// folder, temporary folders, files read as another program reads them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// The folder of the running test program, which is also Keldra.exe's.
std::wstring ProgramFolder();
// A new, empty folder under the temporary folder; removed with its content
// when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const wchar_t* prefix = L"kld");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};
// Removes a folder and everything below it (read-only files included).
void RemoveTree(const std::wstring& path);
// A file's bytes, read as another program would (sharing read and write);
// empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// The names of what a folder holds, files and folders, sorted.
std::vector<std::wstring> FolderNames(const std::wstring& folder);

// A Unix path (UTF-8, as the build knows its folders) as Wine sees it: "Z:\...".
std::wstring WinePath(std::string_view unixPath);

// Where a test keeps what it leaves for people to look at (screenshots):
// <build folder>/artifacts/<name>, the folder made when missing.
std::wstring ArtifactPath(std::wstring_view name);

}  // namespace driver
