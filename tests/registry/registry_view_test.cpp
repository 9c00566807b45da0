// The program reads the game folder as the game's 32-bit installer wrote it:
// HKEY_LOCAL_MACHINE\SOFTWARE\Tencent\LOL of the registry's 32-bit view, which
// this 64-bit program sees only when it asks for that view.
//
// The key is machine-wide and the program's start-up tests read it too, so
// this test program runs alone (it is declared DESKTOP for that lock) and puts
// back whatever was there before.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "shell/registry.h"
#include "platform/gbk_literal.h"

namespace {

constexpr wchar_t kTencent[] = L"SOFTWARE\\Tencent";
constexpr wchar_t kLol[] = L"SOFTWARE\\Tencent\\LOL";
constexpr wchar_t kValue[] = L"InstallPath";
constexpr REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

bool KeyExists(const wchar_t* path, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// What one view held before the test, to be put back after it.
struct ViewState {
  REGSAM view = 0;
  bool tencentExisted = false, lolExisted = false, hadValue = false;
  DWORD type = 0;
  std::vector<BYTE> data;
};

class GameFolderView : public ::testing::Test {
 protected:
  void SetUp() override {
    for (REGSAM view : kViews) {
      ViewState state;
      state.view = view;
      state.tencentExisted = KeyExists(kTencent, view);
      state.lolExisted = KeyExists(kLol, view);
      HKEY key = nullptr;
      if (state.lolExisted && RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLol, 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
        DWORD size = 0;
        if (RegQueryValueExW(key, kValue, nullptr, &state.type, nullptr, &size) == ERROR_SUCCESS) {
          state.data.resize(size);
          state.hadValue = RegQueryValueExW(key, kValue, nullptr, &state.type, state.data.data(), &size) ==
                           ERROR_SUCCESS;
        }
        RegCloseKey(key);
      }
      saved_.push_back(state);
      RemoveValue(view);
    }
  }
  void TearDown() override {
    ConstructProgramRegistry();  // harmless when a test built it already
    DestroyProgramRegistry();
    for (const ViewState& state : saved_) {
      if (state.hadValue) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLol, 0, nullptr, 0, KEY_ALL_ACCESS | state.view, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
          RegSetValueExW(key, kValue, 0, state.type, state.data.data(), static_cast<DWORD>(state.data.size()));
          RegCloseKey(key);
        }
      } else {
        RemoveValue(state.view);
      }
      if (!state.lolExisted) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kLol, state.view, 0);
      if (!state.tencentExisted) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kTencent, state.view, 0);
    }
  }

  static void Write(REGSAM view, const std::wstring& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLol, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void RemoveValue(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLol, 0, KEY_SET_VALUE | view, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, kValue);
    RegCloseKey(key);
  }

  std::vector<ViewState> saved_;
};

// The start-up's and the search button's reads.
std::string StartupRead() {
  return ProgramRegistry().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath");
}
std::string SearchRead() { return rt::ReadRegistryText(rt::kLocalMachine, "SOFTWARE\\Tencent\\LOL\\InstallPath"); }

TEST_F(GameFolderView, WhatThe32BitInstallerWroteIsFound) {
  Write(KEY_WOW64_32KEY, L"C:\\\u817E\u8BAF\u6E38\u620F\\\u82F1\u96C4\u8054\u76DF");  // C:\腾讯游戏\英雄联盟
  ConstructProgramRegistry();
  EXPECT_EQ(StartupRead(), "C:\\腾讯游戏\\英雄联盟"_gbk);
  EXPECT_EQ(SearchRead(), "C:\\腾讯游戏\\英雄联盟"_gbk);
  // Without the view, this 64-bit process would look in the wrong place.
  EXPECT_EQ(RegistryObject().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath"), "");
}

TEST_F(GameFolderView, AValueOnlyInThe64BitViewIsNotTheGames) {
  Write(KEY_WOW64_64KEY, L"D:\\LOL64");
  ConstructProgramRegistry();
  EXPECT_EQ(StartupRead(), "");
  EXPECT_EQ(SearchRead(), "");
  EXPECT_EQ(rt::ReadRegistryText(rt::kLocalMachine, "SOFTWARE\\Tencent\\LOL\\InstallPath", "无"_gbk), "无"_gbk);
  EXPECT_EQ(RegistryObject().ReadText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", "InstallPath"), "D:\\LOL64");
}

TEST_F(GameFolderView, TheProgramsInstanceWritesAndDeletesIn32BitViewToo) {
  ConstructProgramRegistry();
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\KeldraViewTest";
  ASSERT_TRUE(ProgramRegistry().WriteText(key + "\\子键"_gbk, "v", "x"));
  EXPECT_TRUE(KeyExists(L"SOFTWARE\\Tencent\\LOL\\KeldraViewTest\\\u5B50\u952E", KEY_WOW64_32KEY));
  EXPECT_FALSE(KeyExists(L"SOFTWARE\\Tencent\\LOL\\KeldraViewTest", KEY_WOW64_64KEY));
  std::vector<std::string> names;
  EXPECT_EQ(ProgramRegistry().EnumSubKeys(key, names), 1);
  EXPECT_TRUE(ProgramRegistry().DeleteKeyTree(key));
  EXPECT_FALSE(KeyExists(L"SOFTWARE\\Tencent\\LOL\\KeldraViewTest", KEY_WOW64_32KEY));
}

}  // namespace
