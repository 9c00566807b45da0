#include "tests/support/keldra_driver.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>
#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <sstream>

#include "platform/gbk.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/unique_handle.h"
#include "platform/kit/kit.h"
#include "shell/main_window_layout.h"

namespace driver {

namespace {

std::wstring UnixToWinePath(std::string_view unixPath) {
  std::wstring p = L"Z:" + GbkToWide(unixPath);
  std::replace(p.begin(), p.end(), L'/', L'\\');
  return p;
}

struct TitleSearch {
  DWORD pid;
  std::wstring title;
  std::wstring className;
  HWND found;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<TitleSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (s->pid && pid != s->pid) return TRUE;
  if (!IsWindowVisible(hwnd)) return TRUE;
  wchar_t buf[256] = {};
  if (!s->className.empty()) {
    GetClassNameW(hwnd, buf, 256);
    if (s->className != buf) return TRUE;
  }
  GetWindowTextW(hwnd, buf, 256);
  if (s->title != buf) return TRUE;
  s->found = hwnd;
  return FALSE;
}

HWND FindTop(DWORD pid, std::wstring_view title, std::wstring_view className) {
  TitleSearch s{pid, std::wstring(title), std::wstring(className), nullptr};
  EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

struct IdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindChildById(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<IdSearch*>(lp);
  if (GetDlgCtrlID(hwnd) == s->id) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

const kit::WindowSpec& MainLayout() {
  static const kit::WindowSpec layout = MainWindowLayout();
  return layout;
}

// A button event that carries its place: the cursor is moved there by the
// same input. Under Wine's virtual desktop a button event alone can land
// where the cursor was before the last SetCursorPos (a late motion from the
// X server moves it back), so a click meant for one button reached the one
// clicked before it.
INPUT MouseAt(POINT p, DWORD buttonFlags) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((p.x * 65535) / std::max(width - 1, 1));
  in.mi.dy = static_cast<LONG>((p.y * 65535) / std::max(height - 1, 1));
  in.mi.dwFlags = buttonFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return in;
}

void SendMouseAt(POINT p, DWORD buttonFlags) {
  INPUT in = MouseAt(p, buttonFlags);
  SendInput(1, &in, sizeof in);
}

void SendKey(int vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(vk);
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}

int PngEncoder(CLSID* clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return -1;
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *clsid = codecs[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A bitmap of a screen rectangle; the caller deletes it.
HBITMAP CaptureScreen(RECT r, HDC* memoryDc) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
  SelectObject(mem, old);
  ReleaseDC(nullptr, screen);
  *memoryDc = mem;
  return bmp;
}

}  // namespace

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path, n);
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

TempFolder::TempFolder(const wchar_t* prefix) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, prefix, 0, file);  // a unique name, made as a file ...
  DeleteFileW(file);
  CreateDirectoryW(file, nullptr);  // ... and taken for the folder
  path_ = file;
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = path + L"\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  RemoveDirectoryW(path.c_str());
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buf, buf + got);
  CloseHandle(f);
  return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> FolderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}
std::wstring WinePath(std::string_view unixPath) { return UnixToWinePath(unixPath); }

std::wstring ArtifactPath(std::wstring_view name) {
#ifdef KELDRA_ARTIFACT_DIR
  std::wstring dir = UnixToWinePath(KELDRA_ARTIFACT_DIR);
#else
  std::wstring dir = ProgramFolder() + L"artifacts";
#endif
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir + L"\\" + std::wstring(name);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs) {
  const int64_t start = rt::CounterNow();
  for (;;) {
    if (done()) return true;
    if (rt::CounterMs(rt::CounterNow() - start) > timeoutMs) return false;
    Sleep(static_cast<DWORD>(stepMs));
  }
}

bool SetInstallPath(const std::optional<std::string>& gbkFolder) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tencent\\LOL", 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG r;
  if (gbkFolder) {
    std::wstring value = GbkToWide(*gbkFolder);
    r = RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  } else {
    r = RegDeleteValueW(key, L"InstallPath");
    if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// --- the process -----------------------------------------------------------

namespace {

// Every Keldra this test program starts belongs to one job that ends them
// when the test program ends, however it ends: a test that ctest stops at
// its timeout must not leave its Keldra (and that Keldra's windows) on the
// desktop, where the tests after it would click on the wrong window.
HANDLE TestJob() {
  static const rt::UniqueHandle job = [] {
    rt::UniqueHandle made(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (made && !SetInformationJobObject(made.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      made.Reset();
    }
    return made;
  }();
  return job.Get();
}

}  // namespace

KeldraProcess::KeldraProcess(KeldraOptions options) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"ktr", 0, file);
  trace_ = file;
  std::wstring exe = options.exe.empty() ? ProgramFolder() + L"Keldra.exe" : options.exe;
  std::wstring cmd = L"\"" + exe + L"\"";

  // The program's environment: ours, with the trace and the additions.
  std::vector<std::pair<std::wstring, std::wstring>> added = options.environment;
  added.emplace_back(L"KELDRA_TRACE", trace_);
  // Keldra opens three web pages at every start. They go to the stand-in
  // browser, which ends at once (recording them only when the test named a
  // log), rather than leaving three of Wine's browser windows open on the
  // test desktop.
  bool logChosen = false;
  for (const auto& [name, value] : added) logChosen |= name == L"KELDRA_BROWSER_LOG";
  RegisterStandInBrowser();
  if (!logChosen) added.emplace_back(L"KELDRA_BROWSER_LOG", L"");
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const auto& [name, value] : added) {
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(name.c_str(), buf, 32768);
    saved.emplace_back(name, n ? std::optional<std::wstring>(std::wstring(buf, n)) : std::nullopt);
    SetEnvironmentVariableW(name.c_str(), value.c_str());
  }
  auto launch = [&] {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &si, &pi_);
    // Into the job once it runs. (Started suspended instead, Keldra under
    // Wine now and then missed the first combo key a test pressed.)
    if (started_) {
      if (HANDLE job = TestJob()) AssignProcessToJobObject(job, pi_.hProcess);
    }
  };
  launch();
  // Now and then, on a loaded machine, a program Wine starts ends before any
  // of its code has run (the same launch failure cmake/wine-run.sh meets):
  // the first line of the trace never comes. Such a start is tried once
  // more; a program that really fails at its start has traced its first step.
  const bool ran = started_ && WaitUntil([&] { return !Running() || !TraceLines().empty(); }, 10000) &&
                   !TraceLines().empty();
  if (!ran && (!started_ || !Running())) {
    DWORD code = 0;
    if (started_) {
      GetExitCodeProcess(pi_.hProcess, &code);
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
      pi_ = {};
    }
    std::fprintf(stderr, "driver: the program ended (code %lu) before its code ran; starting it again\n",
                 static_cast<unsigned long>(code));
    launch();
  }
  for (const auto& [name, value] : saved) SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}

KeldraProcess::~KeldraProcess() {
  Terminate();
  if (started_) {
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  DeleteFileW(trace_.c_str());
}

bool KeldraProcess::Running() const {
  return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

void KeldraProcess::Terminate() {
  if (Running()) {
    TerminateProcess(pi_.hProcess, 99);
    WaitForSingleObject(pi_.hProcess, 5000);
  }
}

HWND KeldraProcess::WaitForWindow(std::wstring_view title, int timeoutMs) const {
  if (!started_) return nullptr;
  const int64_t start = rt::CounterNow();
  for (;;) {
    // Complete: some of the start-up runs just after the window shows.
    HWND found = FindTop(pi_.dwProcessId, title, L"");
    if (found && GetPropW(found, kit::kWindowReadyProperty)) return found;
    if (WaitForSingleObject(pi_.hProcess, 10) == WAIT_OBJECT_0) return nullptr;
    if (rt::CounterMs(rt::CounterNow() - start) > timeoutMs) return nullptr;
  }
}

int KeldraProcess::WaitForExit(int timeoutMs) const {
  if (!started_) return -1;
  if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(pi_.hProcess, &code);
  return static_cast<int>(code);
}

std::vector<std::string> KeldraProcess::TraceLines() const {
  std::string bytes;
  HANDLE f = CreateFileW(trace_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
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

// --- controls --------------------------------------------------------------

HWND FindControl(HWND window, std::string_view name) { return FindControl(window, MainLayout(), name); }

HWND FindControl(HWND window, const kit::WindowSpec& layout, std::string_view name) {
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    if (layout.controls[i].name != name) continue;
    IdSearch s{kit::kFirstControlId + static_cast<int>(i), nullptr};
    EnumChildWindows(window, FindChildById, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  return nullptr;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::map<int, HWND>*>(lp)->emplace(GetDlgCtrlID(hwnd), hwnd);
  return TRUE;
}

std::map<std::string, HWND> ControlWindows(HWND window) {
  std::map<int, HWND> byId;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&byId));
  std::map<std::string, HWND> byName;
  const kit::WindowSpec& layout = MainLayout();
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    auto found = byId.find(kit::kFirstControlId + static_cast<int>(i));
    if (found != byId.end()) byName.emplace(layout.controls[i].name, found->second);
  }
  return byName;
}

bool IsShown(HWND control) { return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

bool IsShown(HWND window, std::string_view name) { return IsShown(FindControl(window, name)); }

bool IsEnabledControl(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c && IsWindowEnabled(c);
}

bool HasSelectedLook(HWND control) { return control && GetPropW(control, kit::kSelectedLookProperty) != nullptr; }

bool HasSelectedLook(HWND window, std::string_view name) { return HasSelectedLook(FindControl(window, name)); }

RECT ScreenRectOf(HWND window, std::string_view name) {
  RECT r{};
  if (HWND c = FindControl(window, name)) GetWindowRect(c, &r);
  return r;
}

std::string WindowTextGbk(HWND hwnd) {
  // Asked of the window itself: GetWindowText gives another process only the
  // caption kept by the system, which an edit box does not update as its
  // text changes.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           5000, &got)) {
    return {};
  }
  text.resize(std::min<size_t>(static_cast<size_t>(got), static_cast<size_t>(length)));
  return WideToGbk(text);
}

std::string ControlText(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c ? WindowTextGbk(c) : std::string();
}

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool MoveCursor(POINT p) {
  for (int i = 0; i < 100; ++i) {
    SetCursorPos(p.x, p.y);
    Sleep(10);
    POINT now{};
    GetCursorPos(&now);
    if (now.x == p.x && now.y == p.y) return true;
  }
  return false;
}

bool WaitForIdle(HWND window, int timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &result) != 0;
}

void ClickAt(POINT p, bool right) {
  // Two clicks close together in place and time make a double click, which a
  // list box takes for no new choice: a second click at the same spot waits
  // out the double-click time, as a player's next single click would.
  static POINT lastPoint{-10000, -10000};
  static int64_t lastTime = 0;
  const int dx = GetSystemMetrics(SM_CXDOUBLECLK), dy = GetSystemMetrics(SM_CYDOUBLECLK);
  const double since = rt::CounterMs(rt::CounterNow() - lastTime);
  if (std::abs(p.x - lastPoint.x) <= dx && std::abs(p.y - lastPoint.y) <= dy && since <= GetDoubleClickTime()) {
    Sleep(static_cast<DWORD>(GetDoubleClickTime() - since) + 50);
  }
  MoveCursor(p);
  Sleep(30);
  SendMouseAt(p, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  Sleep(30);
  SendMouseAt(p, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  lastPoint = p;
  lastTime = rt::CounterNow();
  Sleep(50);
}

void ClickControl(HWND window, std::string_view name) {
  if (HWND c = FindControl(window, name)) ClickAt(CentreOf(c));
}

namespace {

// Real clicks at each point in turn, sent as one batch of input so that none
// waits for the program. Absolute moves over the virtual desktop, so no move
// can be dropped.
void ClickPointsAtOnce(const std::vector<POINT>& points) {
  if (points.empty()) return;
  MoveCursor(points.front());
  Sleep(30);
  std::vector<INPUT> inputs;
  for (const POINT& p : points) {
    inputs.insert(inputs.end(), {MouseAt(p, 0), MouseAt(p, MOUSEEVENTF_LEFTDOWN), MouseAt(p, MOUSEEVENTF_LEFTUP)});
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(50);
}

}  // namespace

bool Activate(HWND main) {
  if (GetForegroundWindow() == main) return true;
  SetForegroundWindow(main);
  return driver::WaitUntil([main] { return GetForegroundWindow() == main; }, 3000) && driver::WaitForIdle(main);
}

bool ShowPage(HWND main, std::string_view button) {
  // Wine's virtual desktop now and then loses a click on a loaded machine;
  // a page button that did not take its selected look is clicked again, as
  // a player would.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Activate(main);
    driver::ClickControl(main, button);
    if (driver::WaitUntil([&] { return driver::HasSelectedLook(main, button); }, 4000)) return driver::WaitForIdle(main);
  }
  return false;
}

bool ClickControlUntil(HWND window, std::string_view name, const std::function<bool()>& done, int attempts,
                       int timeoutMs) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    ClickControl(window, name);
    if (WaitUntil(done, timeoutMs)) return true;
  }
  return false;
}

void ClickControlRapidly(HWND window, std::string_view name, int times) {
  HWND c = FindControl(window, name);
  if (!c || times <= 0) return;
  RECT r{};
  GetWindowRect(c, &r);
  std::vector<POINT> points;
  for (int i = 0; i < times; ++i) {
    points.push_back({r.left + 3 + (r.right - r.left - 6) * i / std::max(times - 1, 1), (r.top + r.bottom) / 2});
  }
  ClickPointsAtOnce(points);
}

void ClickControlsInTurn(HWND window, std::span<const std::string_view> names) {
  // Each click on a control lands a few pixels from the last one there, so
  // that two on one control are never one double click.
  std::map<HWND, int> clicksOn;
  std::vector<POINT> points;
  for (std::string_view name : names) {
    HWND c = FindControl(window, name);
    if (!c) continue;
    RECT r{};
    GetWindowRect(c, &r);
    const int n = clicksOn[c]++;
    points.push_back({r.left + 3 + (n * 7) % std::max<int>(r.right - r.left - 6, 1), (r.top + r.bottom) / 2});
  }
  ClickPointsAtOnce(points);
}

void PressControl(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  if (!c) return;
  const POINT centre = CentreOf(c);
  if (IsWindowVisible(c) && IsWindowEnabled(c) && WindowFromPoint(centre) == c) {
    ClickAt(centre);
  } else {
    PostMessageW(c, BM_CLICK, 0, 0);
  }
}

void SetControlText(HWND window, std::string_view name, std::string_view gbk) {
  HWND c = FindControl(window, name);
  if (!c) return;
  const std::wstring text = GbkToWide(gbk);
  SendMessageW(c, EM_SETSEL, 0, -1);
  SendMessageW(c, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool IsChecked(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  return c && SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ClickCloseButton(HWND window) {
  // The kit draws the button 6-40 pixels from the right edge, in the 36
  // pixels high strip.
  RECT r{};
  GetWindowRect(window, &r);
  ClickAt(POINT{r.right - 23, r.top + 18});
}

int ClickUntilEnded(const KeldraProcess& keldra, HWND main, const std::function<void()>& click) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (IsWindow(main) && GetForegroundWindow() != main) {
      SetForegroundWindow(main);
      WaitUntil([main] { return GetForegroundWindow() == main; }, 2000);
    }
    click();
    if (int code = keldra.WaitForExit(8000); code != -1) return code;
  }
  return keldra.WaitForExit();
}

int CloseWithCloseButton(const KeldraProcess& keldra, HWND main) {
  return ClickUntilEnded(keldra, main, [main] { ClickCloseButton(main); });
}

void ClickListItem(HWND window, std::string_view list, int index) {
  HWND c = FindControl(window, list);
  if (!c) return;
  // Scroll the item into view first, then click the middle of its row.
  SendMessageW(c, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index - 1, 0)), 0);
  const int top = static_cast<int>(SendMessageW(c, LB_GETTOPINDEX, 0, 0));
  const int height = static_cast<int>(SendMessageW(c, LB_GETITEMHEIGHT, 0, 0));
  POINT p{6, (index - 1 - top) * height + height / 2};
  ClientToScreen(c, &p);
  ClickAt(p);
}

int ListCount(HWND window, std::string_view list) {
  HWND c = FindControl(window, list);
  return c ? static_cast<int>(SendMessageW(c, LB_GETCOUNT, 0, 0)) : 0;
}

std::string ListItemText(HWND window, std::string_view list, int index) {
  HWND c = FindControl(window, list);
  if (!c) return {};
  LRESULT n = SendMessageW(c, LB_GETTEXTLEN, static_cast<WPARAM>(index - 1), 0);
  if (n == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  n = SendMessageW(c, LB_GETTEXT, static_cast<WPARAM>(index - 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
  return WideToGbk(text);
}

int ListCurrentIndex(HWND window, std::string_view list) {
  HWND c = FindControl(window, list);
  if (!c) return 0;
  LRESULT sel = SendMessageW(c, LB_GETCURSEL, 0, 0);
  return sel == LB_ERR ? 0 : static_cast<int>(sel) + 1;
}

void KeyDown(int virtualKey) { SendKey(virtualKey, false); }
void KeyUp(int virtualKey) { SendKey(virtualKey, true); }

void TapKey(int virtualKey, int holdMs) {
  KeyDown(virtualKey);
  Sleep(static_cast<DWORD>(holdMs));
  KeyUp(virtualKey);
}

// --- message boxes ---------------------------------------------------------

HWND WaitForMessageBox(std::string_view title, DWORD pid, int timeoutMs) {
  const std::wstring wide = GbkToWide(title);
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTop(pid, wide, L"#32770")) != nullptr; }, timeoutMs);
  return found;
}

namespace {

struct AllSearch {
  DWORD pid;
  std::wstring title;
  std::vector<HWND> found;
  bool anyTitle = false;
};

BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<AllSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t buf[256] = {};
  if ((s->pid && pid != s->pid) || !IsWindowVisible(hwnd)) return TRUE;
  GetClassNameW(hwnd, buf, 256);
  if (std::wstring(buf) != L"#32770") return TRUE;
  GetWindowTextW(hwnd, buf, 256);
  if (s->anyTitle || s->title == buf) s->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> MessageBoxes(std::string_view title, DWORD pid) {
  AllSearch s{pid, GbkToWide(title), {}};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::vector<HWND> DialogsOf(DWORD pid) {
  AllSearch s{pid, {}, {}, true};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool MessageBoxShown(std::string_view title, DWORD pid) { return FindTop(pid, GbkToWide(title), L"#32770"); }

std::string MessageBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? WindowTextGbk(text) : std::string();
}

void PressOk(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  if (!ok) ok = GetDlgItem(box, IDCANCEL);  // a box whose only button is OK may number it so
  SendMessageW(ok, BM_CLICK, 0, 0);
}

bool AnswerMessageBox(HWND box, int timeoutMs) {
  int64_t lastPress = 0;
  return WaitUntil(
      [&] {
        if (!IsWindow(box)) return true;
        if (lastPress == 0 || rt::CounterMs(rt::CounterNow() - lastPress) > 250) {
          PressOk(box);
          lastPress = rt::CounterNow();
        }
        return !IsWindow(box);
      },
      timeoutMs);
}

// --- the shell ------------------------------------------------------------

bool ShellHasTrayIcon(HWND owner, UINT id) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = owner;
  probe.uID = id;
  probe.uFlags = 0;  // change nothing
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

void PressDialogButton(HWND dialog, int id) {
  if (HWND button = GetDlgItem(dialog, id)) PostMessageW(button, BM_CLICK, 0, 0);
}

namespace {

BOOL CALLBACK CollectBalloon(HWND hwnd, LPARAM lp) {
  auto* texts = reinterpret_cast<std::vector<std::string>*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (std::wstring(cls) != L"tooltips_class32") return TRUE;
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, &copied);
  texts->push_back(WideToGbk(text));
  return TRUE;
}

std::wstring StandInBrowserPath() { return ProgramFolder() + L"browser_stand_in.exe"; }

}  // namespace

std::vector<std::string> ShownBalloonTexts() {
  std::vector<std::string> texts;
  EnumWindows(CollectBalloon, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

namespace {

// Memory in another process, for messages whose answer the control writes
// through a pointer (it takes the pointer as it comes, so the pointer must
// be the control's own process's).
class RemoteBuffer {
 public:
  RemoteBuffer(HANDLE process, size_t size) : process_(process), size_(size) {
    at_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  explicit operator bool() const { return at_ != nullptr; }
  char* At(size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
  bool Write(size_t offset, const void* bytes, size_t n) const {
    return offset + n <= size_ && WriteProcessMemory(process_, At(offset), bytes, n, nullptr);
  }
  std::string ReadWideAsGbk(size_t offset, size_t chars) const {
    std::wstring text(chars, L'\0');
    if (offset + chars * sizeof(wchar_t) > size_ ||
        !ReadProcessMemory(process_, At(offset), text.data(), chars * sizeof(wchar_t), nullptr)) {
      return {};
    }
    text.resize(std::wcslen(text.c_str()));
    return WideToGbk(text);
  }

 private:
  HANDLE process_;
  size_t size_;
  void* at_ = nullptr;
};

BOOL CALLBACK CollectTooltip(HWND hwnd, LPARAM lp) {
  auto* tips = reinterpret_cast<std::vector<ShellTooltip>*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (pid == GetCurrentProcessId() || std::wstring(cls) != L"tooltips_class32") return TRUE;
  rt::UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
  if (!process) return TRUE;
  constexpr size_t kChars = 1024;  // beyond any tip or balloon text
  constexpr size_t kText = 512;    // where the text buffer begins, after the records
  RemoteBuffer remote(process.Get(), kText + kChars * sizeof(wchar_t));
  if (!remote) return TRUE;
  auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 1000, &result);
    return result;
  };
  ShellTooltip tip;
  tip.shown = IsWindowVisible(hwnd) != FALSE;
  GetWindowRect(hwnd, &tip.rect);
  const wchar_t none = L'\0';
  const int tools = static_cast<int>(send(TTM_GETTOOLCOUNT, 0, 0));
  for (int i = 0; i < tools; ++i) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.lpszText = reinterpret_cast<LPWSTR>(remote.At(kText));
    if (!remote.Write(kText, &none, sizeof none) || !remote.Write(0, &info, sizeof info)) break;
    if (send(TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At())) == 0) continue;
    tip.tools.push_back(remote.ReadWideAsGbk(kText, kChars));
  }
  tips->push_back(std::move(tip));
  return TRUE;
}

}  // namespace

std::vector<ShellTooltip> ShellTooltips() {
  std::vector<ShellTooltip> tips;
  EnumWindows(CollectTooltip, reinterpret_cast<LPARAM>(&tips));
  return tips;
}

bool RegisterStandInBrowser() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\iexplore.exe", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring path = StandInBrowserPath();
  LONG r = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return false;
  // Wine's own iexplore.exe would be found before the App Paths entry. It is
  // disabled in the prefix's registry rather than through WINEDLLOVERRIDES:
  // a Wine process hands its children its own Unix environment, so an
  // override set by a test would not reach the browser that Keldra starts.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  r = RegSetValueExW(key, L"iexplore.exe", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

std::vector<std::pair<std::wstring, std::wstring>> StandInBrowserEnvironment(const std::wstring& logFile) {
  return {{L"KELDRA_BROWSER_LOG", logFile}};
}

std::vector<std::string> StandInBrowserAddresses(const std::wstring& logFile) {
  std::vector<std::pair<unsigned long long, std::string>> starts;
  HANDLE f = CreateFileW(logFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(f);
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    starts.emplace_back(std::stoull(line.substr(0, space)), line.substr(space + 1));
  }
  std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> addresses;
  for (auto& [time, address] : starts) addresses.push_back(address);
  return addresses;
}

int PictureFrameCount(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  DWORD_PTR result = 0;
  if (!c || !SendMessageTimeoutW(c, kit::kPictureQueryMessage, 0, 0, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  return static_cast<int>(result);
}

int PictureCurrentFrame(HWND window, std::string_view name) {
  HWND c = FindControl(window, name);
  DWORD_PTR result = 0;
  if (!c || !SendMessageTimeoutW(c, kit::kPictureQueryMessage, 1, 0, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  return static_cast<int>(result);
}

namespace {

// The file-name box of a common dialog: the edit edt1 of the old style, or
// the edit inside the combo box cmb13 (Windows' newer style and Wine's, where
// the edit bears the combo's id), at any depth.
struct FileNameSearch {
  HWND found;
};

BOOL CALLBACK FindFileNameEdit(HWND hwnd, LPARAM lp) {
  const int id = GetDlgCtrlID(hwnd);
  if (id != 0x480 /* edt1 */ && id != 0x47C /* cmb13 */) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (_wcsicmp(cls, L"Edit") != 0) return TRUE;
  reinterpret_cast<FileNameSearch*>(lp)->found = hwnd;
  return FALSE;
}

HWND FileNameBox(HWND dialog) {
  FileNameSearch s{nullptr};
  EnumChildWindows(dialog, FindFileNameEdit, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

}  // namespace

std::wstring FileDialogFileName(HWND dialog) {
  HWND box = FileNameBox(dialog);
  if (!box) return {};
  wchar_t text[32768] = {};
  SendMessageW(box, WM_GETTEXT, 32768, reinterpret_cast<LPARAM>(text));
  return text;
}

bool AnswerFileDialog(HWND dialog, const std::wstring& path) {
  HWND box = FileNameBox(dialog);
  if (!box) return false;
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PressDialogButton(dialog, IDOK);
  return true;
}

bool WaitUntilGone(HWND window, int timeoutMs) {
  return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

bool CompleteFileDialog(HWND dialog, const std::wstring& path, DWORD pid, int timeoutMs) {
  if (!AnswerFileDialog(dialog, path)) return false;
  wchar_t title[256] = {};
  GetWindowTextW(dialog, title, 256);
  const std::string gbkTitle = WideToGbk(title);
  WaitUntil(
      [&] {
        if (!IsWindowVisible(dialog)) return true;
        for (HWND ask : MessageBoxes(gbkTitle, pid)) {
          if (ask != dialog) PressDialogButton(ask, IDYES);
        }
        return false;
      },
      timeoutMs, 50);
  return WaitUntilGone(dialog, 1000);
}

// --- the screen -------------------------------------------------------------

bool SaveScreenshot(const std::wstring& path) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HDC mem = nullptr;
    HBITMAP bmp = CaptureScreen(r, &mem);
    Gdiplus::Bitmap bitmap(bmp, nullptr);
    CLSID png;
    if (PngEncoder(&png) >= 0) ok = bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    DeleteObject(bmp);
    DeleteDC(mem);
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

int DistinctColours(RECT r) {
  HDC mem = nullptr;
  HBITMAP bmp = CaptureScreen(r, &mem);
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  std::set<uint32_t> colours;
  for (uint32_t p : pixels) colours.insert(p & 0xFFFFFFu);
  return static_cast<int>(colours.size());
}

// --- the stand-in game window ----------------------------------------------

// --- processes -------------------------------------------------------------

int ThreadCount(DWORD pid) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 t{};
  t.dwSize = sizeof t;
  int n = 0;
  for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t)) n += t.th32OwnerProcessID == pid;
  CloseHandle(snap);
  return n;
}

int HandleCount(HANDLE process) {
  int n = 0;
  for (uintptr_t value = 4; value < 65536; value += 4) {
    HANDLE copy = nullptr;
    if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
      ++n;
      CloseHandle(copy);
    }
  }
  return n;
}

std::map<std::wstring, int> HandleTypes(HANDLE process) {
  // ntdll's object query, for the type's name (ObjectTypeInformation, 2):
  // its answer starts with the name as a UNICODE_STRING.
  struct TypeName {
    USHORT length;
    USHORT maximumLength;
    PWSTR buffer;
  };
  using QueryObject = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  static const auto query =
      reinterpret_cast<QueryObject>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  std::map<std::wstring, int> types;
  for (uintptr_t value = 4; value < 65536; value += 4) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      continue;
    }
    alignas(8) unsigned char answer[1024] = {};
    ULONG length = 0;
    if (query && query(copy, 2, answer, sizeof answer, &length) == 0) {
      const auto* name = reinterpret_cast<const TypeName*>(answer);
      types[std::wstring(name->buffer, name->length / sizeof(wchar_t))]++;
    } else {
      types[L"?"]++;
    }
    CloseHandle(copy);
  }
  return types;
}

std::string DescribeHandleTypes(HANDLE process) {
  std::string text;
  for (const auto& [type, count] : HandleTypes(process)) {
    text += (text.empty() ? "" : ", ") + WideToGbk(type) + " " + std::to_string(count);
  }
  return text;
}

ProcessFigures SampleProcess(HANDLE process) {
  ProcessFigures figures;
  figures.threads = ThreadCount(GetProcessId(process));
  figures.handles = HandleCount(process);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
    // The commit charge: on Windows the same figure as PrivateUsage, which
    // Wine leaves 0 for another process.
    figures.privateBytes = memory.PagefileUsage;
    figures.workingSet = memory.WorkingSetSize;
  }
  return figures;
}

namespace {
GameWindow* currentGame = nullptr;  // one at a time
}

GameWindow::GameWindow(RECT area) {
  currentGame = this;
  ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, area] { Run(area); });
  WaitForSingleObject(ready_, 5000);
}

GameWindow::~GameWindow() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
  CloseHandle(ready_);
  currentGame = nullptr;
}

void GameWindow::Run(RECT area) {
  threadId_ = GetCurrentThreadId();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"KeldraStandInGame";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"Game", WS_POPUP | WS_BORDER | WS_VISIBLE, area.left, area.top,
                          area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(ready_);
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK GameWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  GameWindow* self = currentGame;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (self) {
        std::lock_guard lock(self->mutex_);
        self->events_.push_back({msg, static_cast<int>(wParam), POINT{}, rt::CounterNow()});
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (self) {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &p);
        std::lock_guard lock(self->mutex_);
        self->events_.push_back({msg, 0, p, rt::CounterNow()});
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool GameWindow::TakeFocus() {
  for (int i = 0; i < 50; ++i) {
    // A click on the window is the surest way to make it the foreground
    // window from any state of the desktop.
    if (GetForegroundWindow() == hwnd_) return true;
    SetForegroundWindow(hwnd_);
    Sleep(20);
    if (GetForegroundWindow() == hwnd_) return true;
    RECT r{};
    GetWindowRect(hwnd_, &r);
    ClickAt(POINT{r.left + 5, r.top + 5});
  }
  return GetForegroundWindow() == hwnd_;
}

std::vector<GameWindow::Event> GameWindow::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<GameWindow::Event> GameWindow::KeyEvents() const {
  std::vector<Event> keys;
  for (const Event& e : Events()) {
    if (e.message == WM_KEYDOWN || e.message == WM_KEYUP || e.message == WM_SYSKEYDOWN || e.message == WM_SYSKEYUP) {
      keys.push_back(e);
    }
  }
  return keys;
}

void GameWindow::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool GameWindow::WaitForEvents(size_t count, int timeoutMs) const {
  return WaitUntil([&] { return Events().size() >= count; }, timeoutMs, 5);
}

void GameWindow::WaitForQuiet(int quietMs, int timeoutMs) const {
  const int64_t start = rt::CounterNow();
  size_t seen = Events().size();
  int64_t lastChange = rt::CounterNow();
  while (rt::CounterMs(rt::CounterNow() - start) < timeoutMs) {
    Sleep(10);
    size_t now = Events().size();
    if (now != seen) {
      seen = now;
      lastChange = rt::CounterNow();
    } else if (rt::CounterMs(rt::CounterNow() - lastChange) >= quietMs) {
      return;
    }
  }
}

}  // namespace driver
