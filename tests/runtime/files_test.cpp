// Whole-file services over real files in a folder of the test's own, checked
// through the wide API as well, so GBK names are seen as the system sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RuntimeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder_ = std::wstring(temp) + L"keldra_rt_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
              std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    // Wine takes the charset of Unix file names from the glibc locale; with
    // no zh_CN.UTF-8 locale generated, no Chinese name can be made at all.
    const std::wstring probe = folder_ + L"\\\u4E2D";  // 中
    ASSERT_TRUE(CreateDirectoryW(probe.c_str(), nullptr))
        << "this system cannot hold Chinese file names (under Wine: generate the zh_CN.UTF-8 locale)";
    RemoveDirectoryW(probe.c_str());
  }
  void TearDown() override { driver::RemoveTree(folder_); }

  // The GBK path of a name inside the folder.
  std::string Path(std::string_view gbkName) const { return WideToGbk(folder_) + "\\" + std::string(gbkName); }

  Bytes ReadWide(const std::wstring& path) const { return driver::ReadFileBytes(path); }
  std::vector<std::wstring> ListFolder() const { return driver::FolderNames(folder_); }

  std::wstring folder_;
};

TEST_F(RuntimeFiles, GbkNamedFileIsWrittenReadAndRemoved) {
  const std::string path = Path("原文件.Zip"_gbk);
  const Bytes head = {'P', 'K', 3, 4};
  const Bytes middle;  // an empty piece writes nothing
  Bytes tail(70000);
  for (size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(rt::WriteBytesToFile(path, {head, middle, tail}), 1);

  // The system shows the name as the Chinese characters, not as GBK bytes
  // taken in some other code page.
  const std::wstring wideName = L"\u539F\u6587\u4EF6.Zip";  // 原文件.Zip
  EXPECT_EQ(ListFolder(), std::vector<std::wstring>{wideName});
  Bytes expected = head;
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadWide(folder_ + L"\\" + wideName), expected);
  EXPECT_EQ(rt::ReadWholeFile(path), expected);
  EXPECT_TRUE(rt::PathExists(path));

  EXPECT_TRUE(rt::RemoveFile(path));
  EXPECT_TRUE(ListFolder().empty());
  EXPECT_FALSE(rt::PathExists(path));
  EXPECT_FALSE(rt::RemoveFile(path));  // already gone
  EXPECT_TRUE(rt::ReadWholeFile(path).empty());
}

TEST_F(RuntimeFiles, WritingEmptiesAnExistingFile) {
  const std::string path = Path("ClientZips.txt");
  ASSERT_EQ(rt::WriteBytesToFile(path, {Bytes(5000, 'x')}), 1);
  const Bytes shorter = {'a', '\r', '\n'};
  ASSERT_EQ(rt::WriteBytesToFile(path, {shorter}), 1);
  EXPECT_EQ(rt::ReadWholeFile(path), shorter);
  ASSERT_EQ(rt::WriteBytesToFile(path, {}), 1);  // no pieces: an empty file
  EXPECT_TRUE(rt::PathExists(path));
  EXPECT_TRUE(rt::ReadWholeFile(path).empty());
}

TEST_F(RuntimeFiles, EmptyPathsAndFailuresAreRefused) {
  const Bytes data = {1, 2, 3};
  EXPECT_EQ(rt::WriteBytesToFile("", {data}), 0);
  EXPECT_TRUE(rt::ReadWholeFile("").empty());
  EXPECT_FALSE(rt::RemoveFile(""));
  EXPECT_FALSE(rt::PathExists(""));
  // A folder that does not exist is not made.
  EXPECT_EQ(rt::WriteBytesToFile(Path("没有的文件夹\\a.Zip"_gbk), {data}), 0);
  EXPECT_FALSE(rt::PathExists(Path("没有的文件夹"_gbk)));
  // A folder is no file to write, read or remove.
  ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\Textures").c_str(), nullptr));
  EXPECT_EQ(rt::WriteBytesToFile(Path("Textures"), {data}), 0);
  EXPECT_TRUE(rt::ReadWholeFile(Path("Textures")).empty());
  EXPECT_FALSE(rt::RemoveFile(Path("Textures")));
}

TEST_F(RuntimeFiles, PathExistsForFilesAndFoldersOfExactlyThatPath) {
  ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\\u6E38\u620F").c_str(), nullptr));  // 游戏
  ASSERT_EQ(rt::WriteBytesToFile(Path("游戏\\英雄.Zip"_gbk), {Bytes{1}}), 1);
  EXPECT_TRUE(rt::PathExists(Path("游戏"_gbk)));
  EXPECT_TRUE(rt::PathExists(Path("游戏\\"_gbk)));
  EXPECT_TRUE(rt::PathExists(Path("游戏\\英雄.Zip"_gbk)));
  EXPECT_FALSE(rt::PathExists(Path("游戏\\英雄.Zi"_gbk)));
  EXPECT_FALSE(rt::PathExists(Path("游"_gbk)));
  // Wildcards in a typed-in path match nothing.
  EXPECT_FALSE(rt::PathExists(Path("游*"_gbk)));
  EXPECT_FALSE(rt::PathExists(Path("游戏\\英雄.Zi?"_gbk)));
  EXPECT_FALSE(rt::PathExists(Path("*")));
}

// A file replaced whole is either the old one or the new one: a failed
// replacement leaves the old bytes and no temporary file beside them.
TEST_F(RuntimeFiles, ReplacingWholeKeepsTheOldFileOnFailure) {
  const std::string path = Path("我的脚本.lua"_gbk);
  const Bytes oldBytes = {'o', 'l', 'd', '\r', '\n'};
  const Bytes newBytes(100000, 'n');
  ASSERT_EQ(rt::ReplaceFileWhole(path, {oldBytes}), 1);  // made when missing
  EXPECT_EQ(rt::ReadWholeFile(path), oldBytes);
  ASSERT_EQ(rt::ReplaceFileWhole(path, {newBytes, oldBytes}), 1);
  Bytes both = newBytes;
  both.insert(both.end(), oldBytes.begin(), oldBytes.end());
  EXPECT_EQ(rt::ReadWholeFile(path), both);
  EXPECT_EQ(ListFolder().size(), 1u);

  // Read-only: refused, content kept.
  const std::wstring wide = folder_ + L"\\" + GbkToWide("我的脚本.lua"_gbk);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(rt::ReplaceFileWhole(path, {oldBytes}), 0);
  EXPECT_EQ(rt::ReadWholeFile(path), both);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));

  // Held open without sharing (a program using it): refused, content kept.
  HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(rt::ReplaceFileWhole(path, {oldBytes}), 0);
  CloseHandle(held);
  EXPECT_EQ(rt::ReadWholeFile(path), both);

  // No such folder, an empty path.
  EXPECT_EQ(rt::ReplaceFileWhole(Path("没有的文件夹\\a.txt"_gbk), {oldBytes}), 0);
  EXPECT_EQ(rt::ReplaceFileWhole("", {oldBytes}), 0);
  EXPECT_EQ(ListFolder().size(), 1u);  // no temporary file left behind
}

}  // namespace

namespace {

// A replacement written in pieces: the target keeps its old bytes until
// Commit; dropped uncommitted, nothing is left of it. Asked to, it replaces a
// read-only file and sets the write time.
TEST_F(RuntimeFiles, StreamedReplacementTakesThePlaceOnlyOnCommit) {
  const std::string path = Path("纹理.dds"_gbk);
  const Bytes oldBytes(10, 'o');
  ASSERT_EQ(rt::WriteBytesToFile(path, {oldBytes}), 1);
  const std::wstring wide = folder_ + L"\\\u7EB9\u7406.dds";

  {
    rt::FileReplacement dropped(path, {});
    ASSERT_TRUE(dropped.Opened());
    ASSERT_TRUE(dropped.Write(Bytes(300000, 'x')));
    EXPECT_EQ(ReadWide(wide), oldBytes);  // not yet
  }
  EXPECT_EQ(ReadWide(wide), oldBytes);
  EXPECT_EQ(ListFolder().size(), 1u);

  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    rt::FileReplacement refused(path, {});
    ASSERT_TRUE(refused.Write(Bytes(5, 'n')));
    EXPECT_FALSE(refused.Commit());  // read-only, not asked to replace it
  }
  EXPECT_EQ(ReadWide(wide), oldBytes);
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

  rt::FileReplacement file(path, {.replaceReadOnly = true, .flush = false});
  Bytes expected;
  for (int i = 0; i < 5; ++i) {
    const Bytes piece(70000 + i, static_cast<uint8_t>('a' + i));
    ASSERT_TRUE(file.Write(piece));
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  file.SetWriteTime({2019, 12, 31, 23, 59, 58});
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadWide(wide), expected);
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data));
  SYSTEMTIME utc{}, local{};
  FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  EXPECT_EQ(std::vector<int>({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond}),
            std::vector<int>({2019, 12, 31, 23, 59, 58}));
  EXPECT_EQ(ListFolder().size(), 1u);

  // A folder is never replaced by a file; a missing folder makes nothing.
  ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\dir").c_str(), nullptr));
  rt::FileReplacement onFolder(Path("dir"), {.replaceReadOnly = true});
  ASSERT_TRUE(onFolder.Write(Bytes(3, 'f')));
  EXPECT_FALSE(onFolder.Commit());
  EXPECT_TRUE(rt::IsFolder(Path("dir")));
  EXPECT_FALSE(rt::FileReplacement(Path("没有\\a.dds"_gbk), {}).Opened());
}

// What a killed run left in a folder (temporaries of ours) goes with the
// next replacement there; files of other names stay, and so does a
// temporary that another copy of the program still holds open.
TEST_F(RuntimeFiles, LeftoverTemporariesGoBeforeTheFirstReplacementInTheirFolder) {
  ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\g").c_str(), nullptr));
  const std::wstring g = folder_ + L"\\g\\";
  const std::vector<std::wstring> leftovers = {L"~kd3.tmp", L"~KD12.TMP"};
  const std::vector<std::wstring> others = {L"~kd.tmp", L"a~kd1.tmp", L"~kd1.tmp.txt", L"~kdx.tmp",
                                            L"\u57CE\u5E02\u4E4B\u98CE.zip"};
  for (const std::wstring& name : leftovers) ASSERT_EQ(rt::WriteBytesToFile(WideToGbk(g + name), {Bytes{1}}), 1);
  for (const std::wstring& name : others) ASSERT_EQ(rt::WriteBytesToFile(WideToGbk(g + name), {Bytes{2}}), 1);
  // Another copy of the program, writing.
  HANDLE busy = CreateFileW((g + L"~kd1.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);

  ASSERT_EQ(rt::ReplaceFileWhole(WideToGbk(g + L"ClientZips.txt"), {Bytes{'x'}}), 1);
  CloseHandle(busy);
  std::vector<std::wstring> expected = others;
  expected.push_back(L"~kd1.tmp");
  expected.push_back(L"ClientZips.txt");
  std::sort(expected.begin(), expected.end());
  std::vector<std::wstring> seen = driver::FolderNames(folder_ + L"\\g");
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);

  // A temporary being written is never taken for a leftover: the clean-up
  // ran once for the folder, before the first one was made.
  rt::FileReplacement writing(WideToGbk(g + L"a.dds"), {});
  ASSERT_TRUE(writing.Write(Bytes(10, 'w')));
  ASSERT_EQ(rt::ReplaceFileWhole(WideToGbk(g + L"b.dds"), {Bytes{'b'}}), 1);
  ASSERT_TRUE(writing.Commit());
  EXPECT_EQ(ReadWide(g + L"a.dds"), Bytes(10, 'w'));
}

// The temporary name does not grow with the target's: a name at the
// system's limit of 255 characters is written as well as a short one.
TEST_F(RuntimeFiles, ALongestNameIsReplacedWhole) {
  const std::string name(255 - 4, 'n');
  const std::string path = Path(name + ".dds");
  ASSERT_EQ(rt::ReplaceFileWhole(path, {Bytes{1, 2, 3}}), 1);
  EXPECT_EQ(rt::ReadWholeFile(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(ListFolder().size(), 1u);
}

TEST_F(RuntimeFiles, FoldersAreMadeWithTheirParents) {
  EXPECT_TRUE(rt::CreateFolders(Path("英雄联盟\\Game\\DATA\\Menu\\Textures"_gbk)));
  EXPECT_TRUE(rt::IsFolder(Path("英雄联盟\\Game\\DATA\\Menu\\Textures"_gbk)));
  EXPECT_TRUE(rt::CreateFolders(Path("英雄联盟\\Game\\"_gbk)));  // already there; a trailing separator
  EXPECT_TRUE(rt::CreateFolders(Path("a/b/c")));           // either separator
  EXPECT_TRUE(rt::IsFolder(Path("a\\b\\c")));
  // Not below a file, and not as a file that is there.
  ASSERT_EQ(rt::WriteBytesToFile(Path("file"), {Bytes{1}}), 1);
  EXPECT_FALSE(rt::CreateFolders(Path("file\\sub")));
  EXPECT_FALSE(rt::CreateFolders(Path("file")));
  EXPECT_FALSE(rt::IsFolder(Path("file")));
  EXPECT_FALSE(rt::CreateFolders(""));
  EXPECT_FALSE(rt::IsFolder(""));
}

// Held open by a program that lets nobody delete or write it: held. Open for
// sharing, missing, or a folder: not.
TEST_F(RuntimeFiles, FileHeldOpenIsTold) {
  const std::string path = Path("Clarity_HUDAtlas.dds");
  ASSERT_EQ(rt::WriteBytesToFile(path, {Bytes{1, 2}}), 1);
  const std::wstring wide = GbkToWide(path);
  EXPECT_FALSE(rt::FileHeldOpen(path));
  for (DWORD share : {0ul, static_cast<unsigned long>(FILE_SHARE_READ),
                      static_cast<unsigned long>(FILE_SHARE_READ | FILE_SHARE_WRITE)}) {
    HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(rt::FileHeldOpen(path)) << share;
    CloseHandle(held);
  }
  HANDLE shared = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(rt::FileHeldOpen(path));
  CloseHandle(shared);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(rt::FileHeldOpen(path));  // read-only is not held
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(rt::FileHeldOpen(Path("missing.dds")));
  EXPECT_FALSE(rt::FileHeldOpen(WideToGbk(folder_)));
}

TEST_F(RuntimeFiles, ReadableFileReadsAtAnyOffset) {
  Bytes bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  ASSERT_EQ(rt::WriteBytesToFile(Path("原文件.Zip"_gbk), {bytes}), 1);
  rt::ReadableFile file(Path("原文件.Zip"_gbk));
  ASSERT_TRUE(file.Opened());
  EXPECT_EQ(file.Size(), bytes.size());
  Bytes part(1000);
  ASSERT_EQ(file.ReadAt(150000, part), 1000);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + 150000));
  EXPECT_EQ(file.ReadAt(199500, part), 500);  // the end
  EXPECT_EQ(file.ReadAt(300000, part), 0);    // beyond it
  ASSERT_EQ(file.ReadAt(0, part), 1000);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin()));

  rt::ReadableFile missing(Path("没有.Zip"_gbk));
  EXPECT_FALSE(missing.Opened());
  EXPECT_TRUE(missing.Missing());
  rt::ReadableFile folder(WideToGbk(folder_));
  EXPECT_FALSE(folder.Opened());
  EXPECT_FALSE(folder.Missing());
}

}  // namespace
