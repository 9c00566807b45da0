// The extraction component's Windows side, on real files under Wine: a
// read-only texture is replaced, the entry's date and time are kept, Chinese
// names arrive as the system shows them, a file held open by another program
// stops the archive before anything is written, and a name that differs from
// the file it replaces only in case replaces it.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_names.h"
#include "tests/zip/zip_builder.h"
#include "tests/support/keldra_driver.h"
#include "tests/zip/zip_test_folder.h"
#include "platform/gbk_literal.h"

namespace {

using ziptest::Bytes;
using ziptest::BuildZip;
using ziptest::Entry;
using ziptest::TestFolder;
using ziptest::TextureLikeBytes;

std::wstring Wide(const TestFolder& t, const std::string& gbkRelative) { return GbkToWide(t.Path(gbkRelative)); }

std::set<std::wstring> Names(const std::wstring& folder) {
  const std::vector<std::wstring> names = driver::FolderNames(folder);
  return std::set<std::wstring>(names.begin(), names.end());
}

SYSTEMTIME LocalWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  SYSTEMTIME utc{}, local{};
  FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  return local;
}

TEST(ZipExtractionWin32, ReadOnlyFileIsReplacedAndTheEntryTimeKept) {
  TestFolder t;
  const Bytes fresh = TextureLikeBytes(50'000, 7);
  t.Write("a.zip", BuildZip({{.name = "Clarity_MenuAtlas.dds", .data = fresh},
                             {.name = "winter.dds", .data = {1}, .year = 2024, .month = 1, .day = 5, .hour = 8,
                              .minute = 0, .second = 58}}));
  t.Write("out/Clarity_MenuAtlas.dds", Bytes(10, 'o'));
  const std::wstring target = Wide(t, "out\\Clarity_MenuAtlas.dds");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));

  ASSERT_EQ(zip::ExtractFile(t.Path("a.zip"), t.Path("out")).result, 1);
  EXPECT_EQ(driver::ReadFileBytes(target), fresh);
  EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  const SYSTEMTIME summer = LocalWriteTime(target);
  EXPECT_EQ(std::vector<int>({summer.wYear, summer.wMonth, summer.wDay, summer.wHour, summer.wMinute, summer.wSecond}),
            std::vector<int>({2023, 5, 17, 14, 36, 42}));
  const SYSTEMTIME winter = LocalWriteTime(Wide(t, "out\\winter.dds"));
  EXPECT_EQ(std::vector<int>({winter.wYear, winter.wMonth, winter.wDay, winter.wHour, winter.wMinute, winter.wSecond}),
            std::vector<int>({2024, 1, 5, 8, 0, 58}));
  EXPECT_EQ(Names(Wide(t, "out")), (std::set<std::wstring>{L"Clarity_MenuAtlas.dds", L"winter.dds"}));
}

TEST(ZipExtractionWin32, ChineseNamesArriveAsTheSystemShowsThem) {
  TestFolder t;
  const Bytes data = TextureLikeBytes(5000, 8);
  t.Write("a.zip", BuildZip({{.name = "原文件.dds"_gbk, .data = data},
                             {.name = "誠意.dds"_gbk, .data = data},  // 誠 ends in the byte of "\"
                             {.name = "中文目录/纹理.dds"_gbk, .data = data}}));
  // Into a Chinese folder that does not exist yet, below one that does not either.
  ASSERT_EQ(zip::ExtractFile(t.Path("a.zip"), t.Path("英雄联盟\\Game\\DATA\\Menu\\Textures"_gbk)).result, 1);
  const std::wstring folder = Wide(t, "英雄联盟\\Game\\DATA\\Menu\\Textures"_gbk);
  EXPECT_EQ(Names(folder), (std::set<std::wstring>{L"\u539F\u6587\u4EF6.dds", L"\u8AA0\u610F.dds",
                                                   L"\u4E2D\u6587\u76EE\u5F55"}));
  EXPECT_EQ(Names(folder + L"\\\u4E2D\u6587\u76EE\u5F55"), (std::set<std::wstring>{L"\u7EB9\u7406.dds"}));
  EXPECT_EQ(driver::ReadFileBytes(folder + L"\\\u8AA0\u610F.dds"), data);
}

// A texture the running game holds open cannot be replaced, and a name
// Windows cannot hold cannot be written. Both are found before anything is
// written, and leave the whole folder as it was, whichever entry it is.
TEST(ZipExtractionWin32, FileHeldOpenOrBadNameStopsTheArchiveBeforeAnythingIsWritten) {
  for (DWORD share : {0ul, static_cast<unsigned long>(FILE_SHARE_READ)}) {
    SCOPED_TRACE(share);
    TestFolder t;
    t.Write("a.zip", BuildZip({{.name = "first.dds", .data = {1, 2}}, {.name = "second.dds", .data = {3, 4}}}));
    t.Write("out/second.dds", Bytes(10, 'o'));
    HANDLE held = CreateFileW(Wide(t, "out\\second.dds").c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    CloseHandle(held);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.failure, zip::Failure::kHeldOpen);
    EXPECT_EQ(outcome.entry, "second.dds");
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(Names(Wide(t, "out")), std::set<std::wstring>{L"second.dds"});
    EXPECT_EQ(t.Read("out/second.dds"), Bytes(10, 'o'));
  }

  TestFolder t;
  t.Write("a.zip", BuildZip({{.name = "first.dds", .data = {1, 2}}, {.name = "a?b.dds", .data = {3, 4}}}));
  t.Write("out/kept.dds", Bytes(10, 'k'));
  const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.failure, zip::Failure::kBadName);
  EXPECT_EQ(outcome.entry, "a?b.dds");
  EXPECT_EQ(outcome.written, 0);
  EXPECT_EQ(Names(Wide(t, "out")), std::set<std::wstring>{L"kept.dds"});
}

// Skin 8's pack names its HUD atlas with a lower-case c; on Windows it
// replaces the stock Clarity_HUDAtlas.dds rather than joining it.
TEST(ZipExtractionWin32, NameDifferingOnlyInCaseReplacesTheFile) {
  TestFolder t;
  const Bytes fresh = TextureLikeBytes(20'000, 9);
  t.Write("a.zip", BuildZip({{.name = "clarity_HUDAtlas.dds", .data = fresh}}));
  t.Write("out/Clarity_HUDAtlas.dds", Bytes(10, 'o'));
  ASSERT_EQ(zip::ExtractFile(t.Path("a.zip"), t.Path("out")).result, 1);
  const std::set<std::wstring> names = Names(Wide(t, "out"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(_wcsicmp(names.begin()->c_str(), L"Clarity_HUDAtlas.dds"), 0);
  EXPECT_EQ(driver::ReadFileBytes(Wide(t, "out\\Clarity_HUDAtlas.dds")), fresh);
}

// Names as Windows holds them: a name flagged as UTF-8 arrives as its
// characters; two names that differ only in case are one file (the later
// entry stays); and a file on disk whose name differs only in case from a
// folder the archive needs is found before anything is written.
TEST(ZipExtractionWin32, NamesCompareAsWindowsComparesThem) {
  const Bytes a = TextureLikeBytes(4000, 20), b = TextureLikeBytes(5000, 21);
  const uint16_t kUtf8 = 1 << 11;
  {
    TestFolder t;
    t.Write("a.zip", BuildZip({{.name = "\xE4\xB8\xAD\xE6\x96\x87/\xE7\xBA\xB9\xE7\x90\x86.dds", .data = a,
                                .flags = kUtf8},  // 中文/纹理.dds in UTF-8
                               {.name = "Twice.DDS", .data = a},
                               {.name = "twice.dds", .data = b}}));
    ASSERT_EQ(zip::ExtractFile(t.Path("a.zip"), t.Path("out")).result, 1);
    EXPECT_EQ(driver::ReadFileBytes(Wide(t, "out") + L"\\\u4E2D\u6587\\\u7EB9\u7406.dds"), a);
    const std::set<std::wstring> names = Names(Wide(t, "out"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(driver::ReadFileBytes(Wide(t, "out\\TWICE.dds")), b);
  }
  {
    TestFolder t;
    t.Write("a.zip", BuildZip({{.name = "first.dds", .data = a}, {.name = "sub/x.dds", .data = b}}));
    t.Write("out/SUB", Bytes(10, 'f'));
    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    EXPECT_EQ(outcome.failure, zip::Failure::kFolder);
    EXPECT_EQ(outcome.entry, "sub/x.dds");
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(Names(Wide(t, "out")), std::set<std::wstring>{L"SUB"});
  }
  {
    TestFolder t;
    t.Write("a.zip", BuildZip({{.name = "first.dds", .data = a},
                               {.name = "\xEA\xB0\x80.dds", .data = b, .flags = kUtf8}}));  // Hangul: not in GBK
    t.Write("out/kept.dds", Bytes(10, 'k'));
    const zip::Outcome outcome = zip::ExtractFile(t.Path("a.zip"), t.Path("out"));
    EXPECT_EQ(outcome.failure, zip::Failure::kBadName);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(Names(Wide(t, "out")), std::set<std::wstring>{L"kept.dds"});
  }
}

// The names the check takes for one are exactly those the system compares as
// one: for every GBK character, its folded form against the system's
// comparison without regard to case, with its upper and lower case.
TEST(ZipExtractionWin32, CaseFoldingAgreesWithTheSystemOverAllOfGbk) {
  int letters = 0;
  for (unsigned code = 0x20; code <= 0xFEFE; ++code) {
    std::string c;
    if (code < 0x80) {
      c = std::string(1, static_cast<char>(code));
    } else if (code >= 0x8140 && (code & 0xFF) >= 0x40 && (code & 0xFF) != 0x7F && (code & 0xFF) != 0xFF) {
      c = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    } else {
      continue;
    }
    const std::wstring wide = GbkToWide(c);
    if (wide.size() != 1 || WideToGbk(wide) != c) continue;  // no character here
    for (const bool upper : {true, false}) {
      std::wstring other = wide;
      CharUpperBuffW(other.data(), 1);
      if (!upper) CharLowerBuffW(other.data(), 1);
      const std::string otherGbk = WideToGbk(other);
      if (other == wide || GbkToWide(otherGbk) != other) continue;  // the same, or not in GBK
      ++letters;
      const bool systemSame = CompareStringOrdinal(wide.c_str(), 1, other.c_str(), 1, TRUE) == CSTR_EQUAL;
      EXPECT_EQ(zip::FoldCase(c) == zip::FoldCase(otherGbk), systemSame) << std::hex << code;
    }
  }
  EXPECT_GT(letters, 150);  // ASCII, full-width Latin, Greek, Cyrillic, Roman numerals, both ways
}

}  // namespace
