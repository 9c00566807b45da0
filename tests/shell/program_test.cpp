// The real Keldra.exe, started and ended from outside: the order of its start
// and the tear-down, which runs exactly once whichever way the program ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "shell/main_window_layout.h"

namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path, n);
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

std::wstring TempFile(const wchar_t* prefix) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, prefix, 0, file);
  return file;
}

struct FindContext {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM lp) {
  auto* ctx = reinterpret_cast<FindContext*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  if (pid == ctx->pid && IsWindowVisible(hwnd) && std::wstring(title) == L"Keldra") {
    ctx->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// One run of Keldra.exe with its trace going to a file of the test's own.
class KeldraProcess {
 public:
  KeldraProcess() : trace_(TempFile(L"ktr")) {
    SetEnvironmentVariableW(L"KELDRA_TRACE", trace_.c_str());
    std::wstring exe = ProgramFolder() + L"Keldra.exe";
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
    SetEnvironmentVariableW(L"KELDRA_TRACE", nullptr);
  }
  ~KeldraProcess() {
    if (started_) {
      if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
    DeleteFileW(trace_.c_str());
  }

  bool Started() const { return started_; }

  HWND WaitForMainWindow() {
    for (int i = 0; i < 300; ++i) {
      FindContext ctx{pi_.dwProcessId, nullptr};
      EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&ctx));
      if (ctx.found) return ctx.found;
      if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  // The exit code, or -1 when the process has not ended within 20 s.
  int WaitForExit() {
    if (WaitForSingleObject(pi_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<int>(code);
  }

  std::vector<std::string> TraceLines() const {
    std::string bytes;
    HANDLE f = CreateFileW(trace_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      char buf[4096];
      DWORD got = 0;
      while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
      CloseHandle(f);
    }
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::wstring trace_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// A real left click at a point of the screen.
void ClickAt(POINT p) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in[3] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dx = MulDiv(p.x, 65535, w - 1);
    i.mi.dy = MulDiv(p.y, 65535, h - 1);
  }
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &in[0], sizeof(INPUT));
  Sleep(100);
  SendInput(2, &in[1], sizeof(INPUT));
}

POINT CentreOf(HWND window, std::string_view control) {
  kit::WindowSpec layout = MainWindowLayout();
  auto it = std::find_if(layout.controls.begin(), layout.controls.end(),
                         [&](const kit::ControlSpec& c) { return c.name == control; });
  EXPECT_NE(it, layout.controls.end());
  POINT p{it->x + it->w / 2, it->y + it->h / 2};
  ClientToScreen(window, &p);
  return p;
}

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The start, in the order the program brings itself up.
const std::vector<std::string> kStart = {
    "InitRuntime",
    "ConstructGlobals",
    "construct HotkeyTable",
    "construct RegistryObject",
    "construct ScriptInterpreter",
    "RegisterEndRoutine",
    "LoadStartWindow",
    "OnMainWindowCreated",
    "RunMessageLoop",
};
// The tear-down, in declaration order.
const std::vector<std::string> kTearDown = {
    "DestroyGlobals",
    "destroy HotkeyTable",
    "destroy RegistryObject",
    "destroy ScriptInterpreter",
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
  ClickAt(CentreOf(main, "退出辅助"));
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
