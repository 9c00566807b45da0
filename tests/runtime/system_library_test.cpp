// Functions looked up in a system library when first needed: found where
// they exist, null where they do not, and taken from the system folder even
// when a copy of the library's name lies in the current folder.
#include "platform/runtime/system_library.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "tests/support/keldra_driver.h"

namespace {

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

TEST(RuntimeSystemLibrary, FindsTheFunctionsTheProgramLooksUpAndNothingElse) {
  using AnyFn = void(WINAPI*)();
  struct Case {
    const wchar_t* library;
    const char* function;
    bool found;
  } cases[] = {
      {L"comdlg32.dll", "GetOpenFileNameW", true},
      {L"comdlg32.dll", "GetSaveFileNameW", true},
      {L"winmm.dll", "timeBeginPeriod", true},
      {L"comdlg32.dll", "NoSuchFunction", false},
      {L"keldra_no_such_library.dll", "GetOpenFileNameW", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::SystemFunction<AnyFn>(c.library, c.function) != nullptr, c.found) << c.function;
  }
}

// A planted file of the library's name in the current folder (where a
// plain LoadLibrary of a bare name may look) is not what is loaded.
TEST(RuntimeSystemLibrary, LoadsFromTheSystemFolderNotTheCurrentOne) {
  driver::TempFolder folder;
  wchar_t before[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
  const std::wstring planted = folder.Path() + L"\\winmm.dll";
  HANDLE file = CreateFileW(planted.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "not a library", 13, &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));

  HMODULE module = rt::SystemLibrary(L"winmm.dll");
  SetCurrentDirectoryW(before);
  ASSERT_NE(module, nullptr);
  wchar_t path[MAX_PATH], system[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_EQ(Lower(path), Lower(std::wstring(system) + L"\\winmm.dll"));
}

}  // namespace
