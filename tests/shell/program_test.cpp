// The real Keldra.exe, started and ended from outside: the order of its start
// and the tear-down, which runs exactly once whichever way the program ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::KeldraProcess;

POINT CentreOf(HWND window, std::string_view control) { return driver::CentreOf(driver::FindControl(window, control)); }

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The start, in the order the program brings itself up.
const std::vector<std::string> kStart = {
    "InitRuntime",
    "ConstructGlobals",
    "construct HotkeyTable",
    "construct RegistryObject",
    "construct TrayIconRecord",
    "construct DownloadObject2",
    "construct DownloadParams5",
    "construct DownloadObject5",
    "construct DownloadParams2",
    "construct DownloadObject1",
    "construct DownloadObject3",
    "construct DownloadParams1",
    "construct DownloadObject4",
    "construct ScriptInterpreter",
    "construct DownloadParams3",
    "construct DownloadParams4",
    "RegisterEndRoutine",
    "InitTrayModule",
    "LoadStartWindow",
    "OnMainWindowCreated",
    "RunMessageLoop",
};
// The tear-down, in declaration order.
const std::vector<std::string> kTearDown = {
    "DestroyGlobals",
    "destroy HotkeyTable",
    "destroy LastSavedScriptText",
    "destroy LastLoadedScriptText",
    "destroy RegistryObject",
    "destroy TrayIconRecord",
    "destroy DownloadObject2",
    "destroy DownloadParams5",
    "destroy DownloadObject5",
    "destroy DownloadParams2",
    "destroy DownloadObject1",
    "destroy DownloadObject3",
    "destroy DownloadParams1",
    "destroy DownloadObject4",
    "destroy ScriptInterpreter",
    "destroy DownloadParams3",
    "destroy DownloadParams4",
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Program, TheExitButtonEndsAtOnceAfterOneTearDown) {
  KeldraProcess keldra;
  ASSERT_TRUE(keldra.Started());
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  driver::ClickAt(CentreOf(main, "退出辅助"_gbk));
  EXPECT_EQ(keldra.WaitForExit(), 0);
  // EndProgram ends the process from the click: the message loop never
  // returns, and the tear-down runs once.
  std::vector<std::string> lines = keldra.TraceLines();
  EXPECT_EQ(lines, Join(kStart, kTearDown));
  EXPECT_EQ(Count(lines, "DestroyGlobals"), 1);
}

TEST(Program, ClosingTheMainWindowEndsTheLoopThenTearsDownOnce) {
  KeldraProcess keldra;
  ASSERT_TRUE(keldra.Started());
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(keldra.WaitForExit(), 0);
  std::vector<std::string> lines = keldra.TraceLines();
  EXPECT_EQ(lines, Join(Join(kStart, {"ProgramEntry returns"}), kTearDown));
  EXPECT_EQ(Count(lines, "DestroyGlobals"), 1);
}

TEST(Program, TheMainWindowIsKeldraAt50x50Sized650x452) {
  KeldraProcess keldra;
  ASSERT_TRUE(keldra.Started());
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  RECT r{};
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 650);
  EXPECT_EQ(r.bottom - r.top, 452);
  RECT client{};
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 650);
  EXPECT_EQ(client.bottom, 452);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(keldra.WaitForExit(), 0);
}

}  // namespace
