// The run time's message box on the display: its caption, text, buttons and
// that it is task-modal. The box is shown by a thread of its own and pressed
// from the test thread, as a player would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "platform/gbk_literal.h"

namespace {

struct BoxRun {
  std::string text;
  unsigned style = 0;
  const char* caption = nullptr;  // null: no caption given
  HWND ownWindow = nullptr;       // a top-level window of the box's thread
  HANDLE windowMade = nullptr;
  int result = -1;
};

DWORD WINAPI ShowBox(LPVOID param) {
  auto* run = static_cast<BoxRun*>(param);
  run->ownWindow = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                   nullptr, nullptr, nullptr, nullptr);
  SetEvent(run->windowMade);
  run->result = run->caption ? rt::RuntimeMessageBox(run->text, run->style, std::string_view(run->caption))
                             : rt::RuntimeMessageBox(run->text, run->style);
  DestroyWindow(run->ownWindow);
  return 0;
}

HWND FindBox(const std::wstring& caption) {
  for (int i = 0; i < 500; ++i) {  // up to 10 s
    // Visible: its buttons are set up by then.
    HWND box = FindWindowW(L"#32770", caption.c_str());
    if (box && IsWindowVisible(box)) return box;
    Sleep(20);
  }
  return nullptr;
}

std::wstring BoxText(HWND box) {
  wchar_t text[256] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 256);
  return text;
}

class RuntimeMessageBoxTest : public ::testing::Test {
 protected:
  // Shows the box, then hands it to `press`, and gives the box's result.
  template <typename Press>
  int Run(BoxRun& run, const std::wstring& expectedCaption, Press press) {
    run.windowMade = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, ShowBox, &run, 0, nullptr);
    WaitForSingleObject(run.windowMade, 10000);
    HWND box = FindBox(expectedCaption);
    EXPECT_NE(box, nullptr) << "no box with the expected caption";
    if (box) press(box);
    if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the box did not close";
      TerminateThread(thread, 1);
    }
    CloseHandle(thread);
    CloseHandle(run.windowMade);
    return run.result;
  }
};

TEST_F(RuntimeMessageBoxTest, DefaultCaptionTextAndTaskModal) {
  BoxRun run;
  run.text = "正在下载不能关闭！"_gbk;
  int result = Run(run, L"\u4FE1\u606F\uFF1A", [&](HWND box) {  // 信息：
    EXPECT_EQ(BoxText(box), L"\u6B63\u5728\u4E0B\u8F7D\u4E0D\u80FD\u5173\u95ED\uFF01");
    // Task-modal: the thread's other top-level window is disabled meanwhile.
    EXPECT_FALSE(IsWindowEnabled(run.ownWindow));
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(RuntimeMessageBoxTest, GivenCaptionAndStyle) {
  BoxRun run;
  run.text = "Keldra";
  run.style = MB_YESNO;
  run.caption = "提示"_gbk;
  int result = Run(run, GbkToWide("提示"_gbk), [](HWND box) {
    HWND yes = GetDlgItem(box, IDYES);
    EXPECT_TRUE(yes && IsWindowVisible(yes));
    HWND ok = GetDlgItem(box, IDOK);  // a box may make every button and hide the unused
    EXPECT_FALSE(ok && IsWindowVisible(ok));
    SendMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(result, IDNO);
}

}  // namespace
