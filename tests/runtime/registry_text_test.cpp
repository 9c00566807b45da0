// ReadRegistryText against the real registry, in a key of the test's own
// under HKEY_CURRENT_USER (shared by both registry views), removed afterwards.
// Values are written through the wide functions, apart from the code under
// test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "platform/gbk_literal.h"

namespace {

class ReadRegistryTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keyPath_ = "Software\\KeldraTest\\rt_" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(GetTickCount64());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, GbkToWide(keyPath_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, GbkToWide(keyPath_).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KeldraTest");  // only when empty
  }
  void Set(HKEY key, std::string_view gbkName, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key, GbkToWide(gbkName).c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  void SetText(std::string_view gbkName, DWORD type, std::string_view gbkText, bool terminated = true) {
    std::wstring text = GbkToWide(gbkText);
    Set(key_, gbkName, type, text.c_str(), static_cast<DWORD>((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t)));
  }
  std::string Read(std::string_view valueName, std::string_view fallback = "缺省"_gbk) {
    return rt::ReadRegistryText(rt::kCurrentUser, keyPath_ + "\\" + std::string(valueName), fallback);
  }

  std::string keyPath_;
  HKEY key_ = nullptr;
};

TEST_F(ReadRegistryTextTest, StringsAsStoredExpandableOnesExpanded) {
  SetText("InstallPath", REG_SZ, "C:\\腾讯游戏\\英雄联盟"_gbk);
  SetText("Empty", REG_SZ, "");
  SetText("Unterminated", REG_SZ, "D:\\LOL", false);
  SetText("Expand", REG_EXPAND_SZ, "%SystemRoot%\\游戏"_gbk);
  EXPECT_EQ(Read("InstallPath"), "C:\\腾讯游戏\\英雄联盟"_gbk);
  EXPECT_EQ(Read("Empty"), "");
  EXPECT_EQ(Read("Unterminated"), "D:\\LOL");

  wchar_t expanded[MAX_PATH];
  ExpandEnvironmentStringsW(L"%SystemRoot%\\\u6E38\u620F", expanded, MAX_PATH);
  std::string expandedGbk = WideToGbk(expanded);
  ASSERT_EQ(expandedGbk.find('%'), std::string::npos);
  EXPECT_EQ(Read("Expand"), expandedGbk);
}

TEST_F(ReadRegistryTextTest, AnythingElseGivesTheFallback) {
  DWORD number = 5;
  Set(key_, "Number", REG_DWORD, &number, sizeof number);
  const BYTE binary[] = {'a', 'b', 0};
  Set(key_, "Binary", REG_BINARY, binary, sizeof binary);
  const wchar_t multi[] = L"a\0b\0";
  Set(key_, "Multi", REG_MULTI_SZ, multi, sizeof multi);
  SetText("Text", REG_SZ, "x");

  EXPECT_EQ(Read("Number"), "缺省"_gbk);
  EXPECT_EQ(Read("Binary"), "缺省"_gbk);
  EXPECT_EQ(Read("Multi"), "缺省"_gbk);
  EXPECT_EQ(Read("Missing"), "缺省"_gbk);
  EXPECT_EQ(Read("Missing", ""), "");
  EXPECT_EQ(rt::ReadRegistryText(rt::kCurrentUser, keyPath_ + "\\NoSuchKey\\Text", "f"), "f");
  EXPECT_EQ(rt::ReadRegistryText(rt::kCurrentUser, keyPath_ + "\\Missing"), "");
  for (int root : {0, 6, -1}) {
    EXPECT_EQ(rt::ReadRegistryText(root, keyPath_ + "\\Text", "f"), "f") << root;
  }
}

TEST_F(ReadRegistryTextTest, SplitsAtTheLastBackslashCharacterByCharacter) {
  // "誠" is D5 5C: its second byte is no separator.
  SetText("路径誠"_gbk, REG_SZ, "value one");
  HKEY sub = nullptr;
  ASSERT_EQ(RegCreateKeyExW(key_, L"\u904B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),  // 運
            ERROR_SUCCESS);
  Set(sub, "誠"_gbk, REG_SZ, L"value two", sizeof(L"value two"));
  RegCloseKey(sub);
  EXPECT_EQ(Read("路径誠"_gbk), "value one");
  EXPECT_EQ(Read("運\\誠"_gbk), "value two");
}

}  // namespace
