// The registry class against the real registry, in a key of the test's own
// under HKEY_CURRENT_USER, removed afterwards. HKEY_CURRENT_USER\Software is
// the same in both views, so every case runs for an object in the default
// view (the plain calls) and one in the program's 32-bit view (the Ex calls).
// What the object wrote is checked through the wide functions, apart from the
// code under test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "shell/registry.h"
#include "platform/gbk_literal.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Str(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class RegistryTest : public ::testing::TestWithParam<RegistryView> {
 protected:
  void SetUp() override {
    subKey_ = "Software\\KeldraTest\\reg_" + std::to_string(GetCurrentProcessId()) + "_" +
              std::to_string(GetTickCount64());
    base_ = "HKEY_CURRENT_USER\\" + subKey_;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, W(subKey_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, W(subKey_).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KeldraTest");  // only when empty
  }

  static std::wstring W(std::string_view gbk) { return GbkToWide(gbk); }
  std::string Path(std::string_view below = "") const {
    return below.empty() ? base_ : base_ + "\\" + std::string(below);
  }

  // Whether the key below the test's own exists, seen through the wide API.
  bool KeyExists(std::string_view below) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(subKey_ + "\\" + std::string(below)).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }
  // A value below the test's key as the wide API reads it.
  bool QueryWide(std::string_view below, std::string_view name, DWORD& type, std::vector<BYTE>& data) const {
    std::wstring key = W(subKey_);
    if (!below.empty()) key += L"\\" + W(below);
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), W(name).c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                     &size) != ERROR_SUCCESS) {
      return false;
    }
    data.resize(size);
    return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), W(name).c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                        data.data(), &size) == ERROR_SUCCESS &&
           (data.resize(size), true);
  }
  void SetWide(std::string_view name, DWORD type, const void* data, DWORD size) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, W(subKey_).c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, W(name).c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void SetBinary(std::string_view name, const Bytes& bytes, DWORD type = REG_BINARY) const {
    SetWide(name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
  }

  RegistryObject reg_{GetParam()};
  std::string subKey_, base_;
};

INSTANTIATE_TEST_SUITE_P(Views, RegistryTest, ::testing::Values(RegistryView::kDefault, RegistryView::k32Bit),
                         [](const auto& info) {
                           return info.param == RegistryView::kDefault ? "Default" : "View32";
                         });

TEST_P(RegistryTest, TypedWrappersStoreWhatTheirTypesMean) {
  DWORD type = 0;
  std::vector<BYTE> data;

  ASSERT_TRUE(reg_.WriteText(Path(), "InstallPath", "C:\\腾讯游戏\\英雄联盟"_gbk));
  ASSERT_TRUE(QueryWide("", "InstallPath", type, data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2).c_str(),
            std::wstring(L"C:\\\u817E\u8BAF\u6E38\u620F\\\u82F1\u96C4\u8054\u76DF"));
  EXPECT_EQ(reg_.ReadText(Path(), "InstallPath"), "C:\\腾讯游戏\\英雄联盟"_gbk);

  ASSERT_TRUE(reg_.WriteDword(Path(), "Number", -2));
  ASSERT_TRUE(QueryWide("", "Number", type, data));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, (std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(reg_.ReadNumber(Path(), "Number"), -2);

  const Bytes binary = {0, 1, 0, 0xFF, 0x5C};
  ASSERT_TRUE(reg_.WriteBinary(Path(), "Binary", binary));
  ASSERT_TRUE(QueryWide("", "Binary", type, data));
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(reg_.ReadBinary(Path(), "Binary"), binary);

  ASSERT_TRUE(reg_.WriteExpandText(Path(), "Expand", "%SystemRoot%\\游戏"_gbk));
  ASSERT_TRUE(QueryWide("", "Expand", type, data));
  EXPECT_EQ(type, REG_EXPAND_SZ);
  EXPECT_EQ(reg_.ReadExpandText(Path(), "Expand"), "%SystemRoot%\\游戏"_gbk);  // not expanded

  // "a" CR LF "b" is stored as 61 00 62 00 00 and read back with every zero
  // byte as CR LF.
  ASSERT_TRUE(reg_.WriteMultiText(Path(), "Multi", "a\r\nb"));
  ASSERT_TRUE(QueryWide("", "Multi", type, data));
  EXPECT_EQ(type, REG_MULTI_SZ);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2),
            std::wstring(L"a\0b\0\0", 5));
  int storedType = -1;
  EXPECT_EQ(reg_.ReadValue(Path(), "Multi", &storedType), (Bytes{0x61, 0, 0x62, 0, 0}));
  EXPECT_EQ(storedType, REG_MULTI_SZ);
  EXPECT_EQ(reg_.ReadMultiText(Path(), "Multi"), "a\r\nb\r\n\r\n");

  // WriteValue with a type of the caller's, into keys it creates.
  ASSERT_TRUE(reg_.WriteValue(Path("新\\键"_gbk), "", Bytes{'x', 'y'}, REG_BINARY));
  EXPECT_TRUE(KeyExists("新\\键"_gbk));
  EXPECT_EQ(reg_.ReadValue(Path("新\\键"_gbk), "", &storedType), (Bytes{'x', 'y'}));
  EXPECT_EQ(storedType, REG_BINARY);
}

TEST_P(RegistryTest, ReadersDoNotLookAtTheStoredType) {
  SetBinary("Two", {1, 2});
  SetWide("Text", REG_SZ, L"1234", sizeof(L"1234"));
  SetBinary("Zeros", {'a', 'b', 0, 'c'});
  SetWide("Terminated", REG_SZ, L"ab\0", 3 * sizeof(wchar_t));
  EXPECT_EQ(reg_.ReadNumber(Path(), "Two"), 0);
  EXPECT_EQ(reg_.ReadNumber(Path(), "Text"), 0x34333231);
  EXPECT_EQ(reg_.ReadText(Path(), "Zeros"), "ab");
  EXPECT_EQ(reg_.ReadText(Path(), "Terminated"), "ab");
  EXPECT_EQ(Str(reg_.ReadBinary(Path(), "Text")), std::string("1234\0", 5));
  EXPECT_EQ(reg_.ReadNumber(Path(), "Missing"), 0);
  EXPECT_TRUE(reg_.ReadValue(Path(), "Missing").empty());
  EXPECT_TRUE(reg_.ReadValue(Path("NoKey"), "Text").empty());
  EXPECT_EQ(reg_.ReadText(Path("NoKey"), "Text"), "");
}

TEST_P(RegistryTest, PathsWithAnUnknownRootOpenNothing) {
  SetWide("Text", REG_SZ, L"x", sizeof(L"x"));
  const std::string paths[] = {
      "hkey_current_user\\" + subKey_,
      "Hkey_Current_User\\" + subKey_,
      "HKEY_CURRENT_CONFIG\\" + subKey_,
      "HKCU\\" + subKey_,
      "\\" + subKey_,
      "",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(reg_.OpenRegistryKey(path), nullptr);
    EXPECT_EQ(reg_.OpenRegistryKey(path + "\\Made", true), nullptr);
    std::vector<std::string> names = {"stale"};
    std::vector<Bytes> data;
    std::vector<int> types;
    EXPECT_EQ(reg_.EnumSubKeys(path, names), -1);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(reg_.EnumValues(path, names, data, types), -1);
    EXPECT_EQ(reg_.DescribeValueType(path, "Text"), "");
    EXPECT_FALSE(reg_.ValueExists(path, "Text"));
    EXPECT_FALSE(reg_.FlushRegistryKey(path));
    EXPECT_EQ(reg_.ReadText(path, "Text"), "");
    EXPECT_EQ(reg_.ReadNumber(path, "Text"), 0);
    EXPECT_FALSE(reg_.WriteText(path + "\\Made", "Text", "y"));
    EXPECT_FALSE(reg_.WriteDword(path + "\\Made", "Number", 1));
    EXPECT_FALSE(reg_.DeleteRegistryValue(path, "Text"));
    EXPECT_FALSE(reg_.DeleteKeyTree(path + "\\Made"));
  }
  EXPECT_FALSE(KeyExists("Made"));
  EXPECT_EQ(reg_.ReadText(Path(), "Text"), "x");  // untouched

  // A root name alone, without "", names no root either.
  EXPECT_EQ(reg_.OpenRegistryKey("HKEY_CURRENT_USER"), nullptr);
  EXPECT_FALSE(reg_.ValueExists("HKEY_CURRENT_USER", ""));
}

TEST_P(RegistryTest, RootOnlyPathAndTrailingBackslash) {
  HKEY root = reg_.OpenRegistryKey("HKEY_CURRENT_USER\\");
  ASSERT_NE(root, nullptr);
  if (GetParam() == RegistryView::kDefault) {
    EXPECT_EQ(root, HKEY_CURRENT_USER);
  }
  // Whatever the handle, it is HKEY_CURRENT_USER's: the test key is below it.
  HKEY below = nullptr;
  EXPECT_EQ(RegOpenKeyExW(root, W(subKey_).c_str(), 0, KEY_READ, &below), ERROR_SUCCESS);
  if (below) RegCloseKey(below);
  RegCloseKey(root);
  EXPECT_TRUE(reg_.ValueExists("HKEY_CURRENT_USER\\", ""));

  // The start-up's form: the key path ends in "\".
  SetWide("InstallPath", REG_SZ, L"D:\\LOL", sizeof(L"D:\\LOL"));
  EXPECT_EQ(reg_.ReadText(Path() + "\\", "InstallPath"), "D:\\LOL");
  EXPECT_TRUE(reg_.WriteText(Path("尾"_gbk) + "\\", "v", "w"));
  EXPECT_EQ(reg_.ReadText(Path("尾"_gbk), "v"), "w");
}

TEST_P(RegistryTest, ValueExistsReadsAtMost256Bytes) {
  SetBinary("Fits", Bytes(256, 1));
  SetBinary("TooLong", Bytes(257, 1));
  SetBinary("Long", Bytes(300, 1));
  EXPECT_TRUE(reg_.ValueExists(Path(), "Missing"));  // only whether the key opens
  EXPECT_TRUE(reg_.ValueExists(Path(), "Fits", true));
  EXPECT_FALSE(reg_.ValueExists(Path(), "TooLong", true));
  EXPECT_FALSE(reg_.ValueExists(Path(), "Long", true));
  EXPECT_FALSE(reg_.ValueExists(Path(), "Missing", true));
  EXPECT_FALSE(reg_.ValueExists(Path("NoKey"), "Fits"));
  EXPECT_TRUE(reg_.FlushRegistryKey(Path()));

  // A string is measured as the program reads it, in GBK bytes, not as the
  // registry stores it (UTF-16, twice as long for ASCII).
  const std::wstring ascii(200, L'a');   // 402 bytes stored, 201 read
  const std::wstring chinese(129, L'\u82F1');  // 260 bytes stored, 259 read
  SetWide("Ascii", REG_SZ, ascii.c_str(), static_cast<DWORD>((ascii.size() + 1) * sizeof(wchar_t)));
  SetWide("Chinese", REG_SZ, chinese.c_str(), static_cast<DWORD>((chinese.size() + 1) * sizeof(wchar_t)));
  EXPECT_TRUE(reg_.ValueExists(Path(), "Ascii", true));
  EXPECT_FALSE(reg_.ValueExists(Path(), "Chinese", true));
}

TEST_P(RegistryTest, DescribeValueType) {
  EXPECT_EQ(reg_.DescribeValueType(Path(), "Anything"), "");  // a key without values
  EXPECT_EQ(reg_.DescribeValueType(Path("NoKey"), "Anything"), "");

  SetBinary("None", {1}, REG_NONE);
  SetWide("Text", REG_SZ, L"x", sizeof(L"x"));
  SetWide("Expand", REG_EXPAND_SZ, L"%x%", sizeof(L"%x%"));
  SetBinary("Binary", {1});
  SetBinary("Dword", {1, 0, 0, 0}, REG_DWORD);
  SetWide("Multi", REG_MULTI_SZ, L"a\0", sizeof(L"a\0"));
  SetBinary("Qword", {1, 0, 0, 0, 0, 0, 0, 0}, REG_QWORD);
  SetWide("InstallPath", REG_SZ, L"x", sizeof(L"x"));
  const std::pair<const char*, const char*> cases[] = {
      {"None", "REG_NONE - 字节集，值为：0"_gbk},
      {"Text", "REG_SZ - 字符串值，值为：1"_gbk},
      {"Expand", "REG_REG_EXPAND_SZ - 可扩充字符串值，值为：2"_gbk},
      {"Binary", "REG_BINARY - 二进制，值为：3"_gbk},
      {"Dword", "REG_DWORD - DWORD，值为：4"_gbk},
      {"Multi", "REG_MULTI_SZ - 多字符串值，值为：7"_gbk},
      {"Qword", ""},        // a type without a description
      {"Missing", ""},
      {"installpath", ""},  // names are compared byte for byte
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(reg_.DescribeValueType(Path(), name), expected) << name;
  }
}

TEST_P(RegistryTest, EnumValuesListsEveryValueWhateverItsSize) {
  struct Value {
    std::string name;
    Bytes data;
    DWORD type;
  };
  std::vector<Value> values = {
      {"Empty", {}, REG_BINARY},
      {"One", {7}, REG_BINARY},
      {"三百"_gbk, Bytes(300, 0x33), REG_BINARY},
      {"Big", Bytes(100000, 0x5C), REG_BINARY},
      {"Dword", {4, 0, 0, 0}, REG_DWORD},
  };
  for (const Value& v : values) SetBinary(v.name, v.data, v.type);
  SetWide("Text", REG_SZ, L"\u82F1\u96C4", sizeof(L"\u82F1\u96C4"));  // 英雄
  values.push_back({"Text", {0xD3, 0xA2, 0xD0, 0xDB, 0}, REG_SZ});    // as GBK bytes

  std::vector<std::string> names = {"stale"};
  std::vector<Bytes> data = {{1}};
  std::vector<int> types = {9};
  ASSERT_EQ(reg_.EnumValues(Path(), names, data, types), static_cast<int>(values.size()));
  ASSERT_EQ(data.size(), names.size());
  ASSERT_EQ(types.size(), names.size());
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    auto at = std::find(names.begin(), names.end(), v.name);
    ASSERT_NE(at, names.end());
    size_t i = static_cast<size_t>(at - names.begin());
    EXPECT_EQ(data[i], v.data);
    EXPECT_EQ(types[i], static_cast<int>(v.type));
  }
  EXPECT_EQ(reg_.EnumValues(Path("NoKey"), names, data, types), -1);
  EXPECT_TRUE(names.empty() && data.empty() && types.empty());
}

// Records the window messages that reach it, so the tests can see that the
// enumerations dispatch this thread's pending messages.
constexpr UINT kPosted = WM_APP + 5;
int postedSeen = 0;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPosted) ++postedSeen;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_P(RegistryTest, EnumerationsDispatchPendingMessagesAfterEachEntry) {
  const std::string names[] = {"A", "英雄"_gbk, "誠"_gbk};
  for (const std::string& name : names) ASSERT_TRUE(reg_.WriteText(Path(name), "v", "x"));
  SetWide("Text", REG_SZ, L"x", sizeof(L"x"));

  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KeldraRegistryTest";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);

  postedSeen = 0;
  PostMessageW(window, kPosted, 0, 0);
  std::vector<std::string> found;
  ASSERT_EQ(reg_.EnumSubKeys(Path(), found), 3);
  EXPECT_EQ(postedSeen, 1);
  std::sort(found.begin(), found.end());
  std::vector<std::string> expected(std::begin(names), std::end(names));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  PostMessageW(window, kPosted, 0, 0);
  std::vector<Bytes> data;
  std::vector<int> types;
  ASSERT_EQ(reg_.EnumValues(Path(), found, data, types), 1);
  EXPECT_EQ(postedSeen, 2);
  DestroyWindow(window);

  EXPECT_EQ(reg_.EnumSubKeys(Path("A"), found), 0);
  EXPECT_EQ(reg_.EnumSubKeys(Path("NoKey"), found), -1);
}

TEST_P(RegistryTest, DeleteKeyTree) {
  // A tree whose names include "誠" (D5 5C), whose second byte is "\".
  for (const char* key : {"A\\B\\C", "A\\D", "A\\誠\\運"_gbk, "A\\B\\誠"_gbk}) {
    ASSERT_TRUE(reg_.WriteText(Path(key), "v", "x")) << key;
  }
  EXPECT_FALSE(reg_.DeleteKeyTree(Path("A") + "\\"));  // a final "\": nothing deleted
  EXPECT_TRUE(KeyExists("A\\B\\C"));
  EXPECT_TRUE(KeyExists("A\\誠\\運"_gbk));

  EXPECT_TRUE(reg_.DeleteKeyTree(Path("A\\誠"_gbk)));  // ends in 5C, yet is no "\"
  EXPECT_FALSE(KeyExists("A\\誠"_gbk));
  EXPECT_TRUE(KeyExists("A\\B"));

  EXPECT_TRUE(reg_.DeleteKeyTree(Path("A")));
  EXPECT_FALSE(KeyExists("A"));
  EXPECT_TRUE(KeyExists(""));  // the test's own key stays

  EXPECT_FALSE(reg_.DeleteKeyTree(Path("A")));           // gone already
  EXPECT_FALSE(reg_.DeleteKeyTree(Path("NoKey\\X")));    // the parent does not open
  EXPECT_FALSE(reg_.DeleteKeyTree("HKEY_CURRENT_USER\\"));
}

TEST_P(RegistryTest, DeleteRegistryValue) {
  SetWide("Text", REG_SZ, L"x", sizeof(L"x"));
  EXPECT_TRUE(reg_.DeleteRegistryValue(Path(), "Text"));
  EXPECT_FALSE(reg_.ValueExists(Path(), "Text", true));
  EXPECT_FALSE(reg_.DeleteRegistryValue(Path(), "Text"));
  EXPECT_FALSE(reg_.DeleteRegistryValue(Path("NoKey"), "Text"));
}

TEST_P(RegistryTest, WriteValueUnderNumberedRoot) {
  const std::string sub = subKey_ + "\\根下"_gbk;
  ASSERT_TRUE(reg_.WriteValueUnderRoot(3, sub, "Text", registry::TextBytes("英雄"_gbk)));
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(QueryWide("根下"_gbk, "Text", type, data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(reg_.ReadText(Path("根下"_gbk), "Text"), "英雄"_gbk);
  ASSERT_TRUE(reg_.WriteValueUnderRoot(3, sub, "Bin", Bytes{1, 2}, REG_BINARY));
  ASSERT_TRUE(QueryWide("根下"_gbk, "Bin", type, data));
  EXPECT_EQ(type, REG_BINARY);

  // A root number outside 1-5 is refused before the registry is touched.
  for (int root : {0, 6, -1, 100}) {
    EXPECT_FALSE(reg_.WriteValueUnderRoot(root, subKey_ + "\\Bad", "Text", Bytes{'x'})) << root;
  }
  EXPECT_FALSE(KeyExists("Bad"));
}

TEST_P(RegistryTest, CloneKeepsTheView) {
  std::unique_ptr<RegistryObject> clone = reg_.CloneObject();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->View(), reg_.View());
  reg_.DisposeObject();  // releases nothing: the object still works
  EXPECT_TRUE(reg_.WriteText(Path(), "v", "x"));
  EXPECT_EQ(clone->ReadText(Path(), "v"), "x");
}

TEST(ProgramRegistry, BuiltInThe32BitView) {
  ConstructProgramRegistry();
  EXPECT_EQ(ProgramRegistry().View(), RegistryView::k32Bit);
  DestroyProgramRegistry();
  DestroyProgramRegistry();  // a second release does nothing
}

}  // namespace
