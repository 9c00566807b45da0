// A failure that nothing handled: an exception that reaches the boundary of a
// system callback (a window's handler, the created handler, an idle task, a
// thread's routine) is a run-time error. The run time shows its error box and,
// once the player has pressed OK, ends the program with its end routines.
// Checked in child processes (death tests re-run this program), which answer
// the box from a thread of their own, as the player would.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/gbk.h"
#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

struct BoxSearch {
  std::wstring caption;
  int found = 0;
};

BOOL CALLBACK CountBox(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  wchar_t className[16] = {}, caption[64] = {};
  GetClassNameW(hwnd, className, 16);
  GetWindowTextW(hwnd, caption, 64);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  search->found += pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::wstring(className) == L"#32770" &&
                   caption == search->caption;
  return TRUE;
}

// In the dying process: a thread waits for the error box and notes on stderr
// whether it says what it should ("box;"), waits a little for any further
// failure, notes how many error boxes show ("boxes:1;"), and presses OK.
// Without a box within 20 s it ends the process with code 98.
void AnswerErrorBox() {
  std::thread([] {
    const std::wstring caption = GbkToWide("信息："_gbk);
    HWND box = WaitForWindow(L"#32770", caption.c_str(), 20000);
    if (!box) {
      std::fprintf(stderr, "no box;");
      std::fflush(stderr);
      ExitProcess(98);  // the failure went unnoticed: end the child rather than hang the test
    }
    wchar_t text[128] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 128);
    std::fprintf(stderr, WideToGbk(text) == "程序运行出错，即将退出！"_gbk ? "box;" : "wrong box;");
    Sleep(300);
    BoxSearch search{caption};
    EnumWindows(CountBox, reinterpret_cast<LPARAM>(&search));
    std::fprintf(stderr, "boxes:%d;", search.found);
    std::fflush(stderr);
    for (int i = 0; i < 100 && IsWindow(box); ++i) {
      SendMessageTimeoutW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
      Sleep(50);
    }
  }).detach();
}

void NoteEnd() { std::fprintf(stderr, "end;"); }

// The one outcome of every case: one box, then the end routines, code 1.
constexpr const char* kReportedAndEnded = "^box;boxes:1;end;$";

kit::WindowSpec FailureSpec() {
  return MakeSpec({{Kind::Timer, "时钟1"_gbk}, {Kind::Superbutton, "按钮"_gbk, 20, 60, 120, 30, "按钮"_gbk}});
}

void Fail() { throw std::runtime_error("a failure nobody handled"); }

// Where a failure starts, and how the dying process gets there.
struct Case {
  const char* name;
  std::function<void()> run;
};

const Case kCases[] = {
    {"the created handler", [] { rt::LoadStartWindow(FailureSpec(), [](kit::Window&) { Fail(); }); }},
    {"a timer's handler",
     [] {
       kit::Window* window = rt::LoadStartWindow(FailureSpec(), nullptr);
       auto& timer = window->Get<kit::Timer>("时钟1"_gbk);
       timer.onTick = Fail;
       timer.SetPeriod(20);
       rt::RunMessageLoop();
     }},
    {"a click handler, clicked by the player",
     [] {
       kit::Window* window = rt::LoadStartWindow(FailureSpec(), nullptr);
       auto& button = window->Get<kit::Superbutton>("按钮"_gbk);
       button.onClick = Fail;
       HWND hwnd = button.Handle();
       std::thread([hwnd] { ClickOn(hwnd); }).detach();
       rt::RunMessageLoop();
     }},
    {"the close query",
     [] {
       kit::Window* window = rt::LoadStartWindow(FailureSpec(), nullptr);
       window->onCanClose = []() -> bool { throw 42; };  // not even an std::exception
       PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
       rt::RunMessageLoop();
     }},
    {"an idle task",
     [] {
       rt::RunWhenIdle(Fail);
       for (;;) rt::DelayWithEvents(100);
     }},
    {"an idle task, and another while the box shows",
     [] {
       // The second fails inside the box's own message loop: it adds no box.
       rt::RunWhenIdle(Fail);
       rt::RunWhenIdle(Fail);
       for (;;) rt::DelayWithEvents(100);
     }},
    {"a thread's routine",
     [] {
       rt::StartThread(Fail);
       for (;;) rt::DelayWithEvents(100);
     }},
};

TEST(RuntimeErrorDeathTest, AFailureAtACallbackShowsTheErrorBoxThenEndsWithTheEndRoutines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          rt::RegisterEndRoutine(NoteEnd);
          AnswerErrorBox();
          c.run();
          std::exit(99);  // the failure went unnoticed
        },
        ::testing::ExitedWithCode(1), kReportedAndEnded);
  }
}

}  // namespace
