// Archives that other tools made of one folder (Python's zipfile with the
// UTF-8 flag, bsdtar with its "./" entries and with GBK names, 7-Zip),
// extracted under Wine through the Windows file side, against what Info-ZIP
// unzip made of each natively (tests/zip/make_reference.sh, run by the test
// fixture before): the same names as the system shows them, the same bytes,
// file times within the two seconds a ZIP time is exact to. (The comparison
// of many generated archives runs natively: zip_differential_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/zip/zip_extract.h"
#include "tests/support/keldra_driver.h"
#include "tests/zip/zip_test_folder.h"

namespace {

struct Found {
  bool folder = false;
  std::vector<uint8_t> data;
  int64_t time = 0;  // seconds, files only
};

int64_t WriteSeconds(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
  return static_cast<int64_t>(ticks / 10'000'000);
}

// Everything below `root` by its name relative to it.
void Walk(const std::wstring& root, const std::wstring& below, std::map<std::wstring, Found>& found) {
  for (const std::wstring& name : driver::FolderNames(root + below)) {
    const std::wstring relative = below + L"\\" + name;
    const std::wstring path = root + relative;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    Found f;
    f.folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (f.folder) {
      Walk(root, relative, found);
    } else {
      f.data = driver::ReadFileBytes(path);
      f.time = WriteSeconds(path);
    }
    found[relative] = std::move(f);
  }
}

TEST(ZipExtractionByOtherTools, AsUnzipExtractsThem) {
  const std::wstring reference = driver::WinePath(KELDRA_ZIP_REFERENCE);
  const std::vector<uint8_t> list = driver::ReadFileBytes(reference + L"\\archives.txt");
  ASSERT_FALSE(list.empty()) << "the reference folder is missing: the fixture makes it";
  std::istringstream tools(std::string(list.begin(), list.end()));
  int archives = 0;
  for (std::string tool; std::getline(tools, tool);) {
    SCOPED_TRACE(tool);
    ziptest::TestFolder t;
    const std::string archive = WideToGbk(reference + L"\\" + GbkToWide(tool) + L".zip");
    const zip::Outcome outcome = zip::ExtractFile(archive, t.Path("out"));
    ASSERT_EQ(outcome.result, 1) << "stopped at " << outcome.entry;
    std::map<std::wstring, Found> ours, theirs;
    Walk(GbkToWide(t.Path("out")), L"", ours);
    Walk(reference + L"\\" + GbkToWide(tool) + L".ref", L"", theirs);
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [name, expected] : theirs) {
      const auto got = ours.find(name);
      ASSERT_NE(got, ours.end()) << WideToGbk(name);
      EXPECT_EQ(got->second.folder, expected.folder) << WideToGbk(name);
      EXPECT_EQ(got->second.data, expected.data) << WideToGbk(name);
      if (!expected.folder) {
        EXPECT_LE(std::abs(got->second.time - expected.time), 2) << WideToGbk(name);
      }
    }
    ++archives;
  }
  EXPECT_EQ(archives, 4);
}

}  // namespace
