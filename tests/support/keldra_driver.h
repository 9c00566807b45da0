// Drives the real Keldra.exe from another process, the way a player meets
// it: the program is started as a process of its own, its window and
// controls are found through ordinary Win32 calls, clicks are real mouse
// input at the control's place, keys are real key input, and message boxes
// are read and answered like any other window.
//
// Controls are found by their layout names: a control's Win32 id is its index
// in the window's layout plus kit::kFirstControlId.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/kit/layout.h"
#include "platform/runtime/clock.h"

namespace driver {

// The folder of the running test program, which is also Keldra.exe's.
std::wstring ProgramFolder();
// A new, empty folder under the temporary folder; removed with its content
// when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const wchar_t* prefix = L"kld");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};
// Removes a folder and everything below it (read-only files included).
void RemoveTree(const std::wstring& path);
// A file's bytes, read as another program would (sharing read and write);
// empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// The names of what a folder holds, files and folders, sorted.
std::vector<std::wstring> FolderNames(const std::wstring& folder);

// A Unix path (UTF-8, as the build knows its folders) as Wine sees it: "Z:\...".
std::wstring WinePath(std::string_view unixPath);

// Where a test keeps what it leaves for people to look at (screenshots):
// <build folder>/artifacts/<name>, the folder made when missing.
std::wstring ArtifactPath(std::wstring_view name);

// Polls `done` every `stepMs` until it is true or `timeoutMs` have passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs = 20);

// The game's InstallPath in the registry's 32-bit view, as the game's
// installer writes it (HKLM\SOFTWARE\Tencent\LOL); empty optional removes the
// value. Gives whether it worked.
bool SetInstallPath(const std::optional<std::string>& gbkFolder);

struct KeldraOptions {
  std::vector<std::pair<std::wstring, std::wstring>> environment;  // added for the program only
  std::wstring workingFolder;                                      // empty: the test's own
  std::wstring exe;                                                // empty: Keldra.exe beside the test
};

// One run of Keldra.exe, with its trace (KELDRA_TRACE) in a file of the
// test's own. Ended when the object goes, if it still runs.
class KeldraProcess {
 public:
  explicit KeldraProcess(KeldraOptions options = {});
  ~KeldraProcess();
  KeldraProcess(const KeldraProcess&) = delete;
  KeldraProcess& operator=(const KeldraProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Pid() const { return pi_.dwProcessId; }
  HANDLE Process() const { return pi_.hProcess; }
  bool Running() const;

  // The visible top-level window titled `title` of this process; nullptr
  // when none shows within the time or the process ends first.
  HWND WaitForWindow(std::wstring_view title, int timeoutMs = 15000) const;
  HWND WaitForMainWindow(int timeoutMs = 15000) const { return WaitForWindow(L"Keldra", timeoutMs); }
  // The exit code, or -1 when the process has not ended within the time.
  int WaitForExit(int timeoutMs = 20000) const;
  void Terminate();
  std::vector<std::string> TraceLines() const;

 private:
  std::wstring trace_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// The layout control of `window` by its name (GBK), at any depth (controls
// inside frames included); nullptr when there is none. Without a layout, the
// main window's.
HWND FindControl(HWND window, std::string_view name);
HWND FindControl(HWND window, const kit::WindowSpec& layout, std::string_view name);
// Every layout control of the main window that has a window of its own, by
// name, found in one walk (FindControl walks once per call).
std::map<std::string, HWND> ControlWindows(HWND window);
bool IsShown(HWND window, std::string_view name);  // the control's own visible style
bool IsShown(HWND control);
bool IsEnabledControl(HWND window, std::string_view name);
std::string ControlText(HWND window, std::string_view name);  // GBK, as the control shows it now
// A SuperbuttonEx's selected look: the kit marks the button's window with
// kit::kSelectedLookProperty while the look is on.
bool HasSelectedLook(HWND window, std::string_view name);
bool HasSelectedLook(HWND control);
RECT ScreenRectOf(HWND window, std::string_view name);  // empty when there is no such control
std::string WindowTextGbk(HWND hwnd);
POINT CentreOf(HWND hwnd);  // screen pixels

// Puts the cursor at `p`, repeating until GetCursorPos agrees (in a Wine
// virtual desktop the first SetCursorPos of a new process can be ignored).
bool MoveCursor(POINT p);
// Waits until the thread of `window` has finished what it was doing: a
// message sent to the window is handled only between two of its handlers.
// False when it did not answer within the time.
bool WaitForIdle(HWND window, int timeoutMs = 10000);
// A real click at `p`: the cursor is put there, then the button goes down and
// up through SendInput.
void ClickAt(POINT p, bool right = false);
void ClickControl(HWND window, std::string_view name);
// Brings Keldra's window to the front with the keyboard focus, as a player's
// click on it does, so that the next click acts on the control it lands on
// rather than on the activation.
bool Activate(HWND main);
// Clicks a page button of the main window and waits until it bears the
// selected look. A page's controls have windows of their own only once the
// page has first shown: a test looks at a page as the player does.
bool ShowPage(HWND main, std::string_view button);
// Clicks the control until `done` holds, waiting `timeoutMs` after each
// click, at most `attempts` times: Wine's virtual desktop now and then drops
// a click on a loaded machine. Only for clicks whose repeat does nothing
// more (a page button, a list row). False when `done` never held.
bool ClickControlUntil(HWND window, std::string_view name, const std::function<bool()>& done, int attempts = 3,
                       int timeoutMs = 3000);
// Real clicks on the control, back to back with no pause between them, each
// at another point of it (so that two are not one double click): for
// clicks that must all arrive before the program has answered the first.
void ClickControlRapidly(HWND window, std::string_view name, int times);
// Presses a button or check box of the window: a real click at its centre
// when the player could click it there (shown, enabled, and the window at
// that point), else a posted BM_CLICK (a control under another window, or
// disabled, which then does nothing). Posted, so a handler that opens a
// modal dialog does not hold the caller.
void PressControl(HWND window, std::string_view name);
// Replaces a box's whole text as typing would (select all, then a
// replacement that raises the box's change notification); not for the key
// boxes, which take only key presses.
void SetControlText(HWND window, std::string_view name, std::string_view gbk);
bool IsChecked(HWND window, std::string_view name);
// A real click on the close button of a kit window's title strip.
void ClickCloseButton(HWND window);
// A player's click that ends the program (`click`, on the close button of
// the main window or on the exit button), with the main window brought to
// the front first; clicked again while the program still runs after a
// while, since Wine's virtual desktop now and then loses a click on a
// loaded machine (a click that ended nothing did nothing). The exit code,
// -1 when it did not end.
int ClickUntilEnded(const KeldraProcess& keldra, HWND main, const std::function<void()>& click);
int CloseWithCloseButton(const KeldraProcess& keldra, HWND main);
// Clicks item `index` (from 1) of a list box control of the window.
void ClickListItem(HWND window, std::string_view list, int index);
int ListCount(HWND window, std::string_view list);
std::string ListItemText(HWND window, std::string_view list, int index);  // GBK, index from 1
int ListCurrentIndex(HWND window, std::string_view list);                 // from 1; 0 none

// Real clicks on the named controls in turn, back to back with no pause
// between them (one batch of input): for clicks on several buttons that must
// all arrive before the program has answered the first. A name may repeat.
void ClickControlsInTurn(HWND window, std::span<const std::string_view> names);

// Real key input from this process: one press (down, `holdMs`, up), or the
// halves.
void TapKey(int virtualKey, int holdMs = 30);
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);

// A message box (#32770) with this title (GBK) of the process `pid` (0: any);
// nullptr when none shows within the time.
HWND WaitForMessageBox(std::string_view title, DWORD pid = 0, int timeoutMs = 10000);
std::string MessageBoxText(HWND box);  // GBK
void PressOk(HWND box);
// Presses OK until the box is gone (a press that comes while the box is
// still being set up can be lost); whether it went within the time.
bool AnswerMessageBox(HWND box, int timeoutMs = 5000);
// Every message box with this title of the process `pid` (0: any) showing now.
std::vector<HWND> MessageBoxes(std::string_view title, DWORD pid = 0);
// Every message box or dialog (#32770) of the process showing now, whatever
// its title.
std::vector<HWND> DialogsOf(DWORD pid);
// Whether a message box with this title shows right now.
bool MessageBoxShown(std::string_view title, DWORD pid = 0);

// Whether the shell's notification area holds the icon `id` of window
// `owner` (of any process) right now. Asked by modifying nothing of it: the
// shell answers such a request with success only for an icon it has.
bool ShellHasTrayIcon(HWND owner, UINT id = 1);
// Visible balloon tips of the shell (tooltip windows of another process
// than this one), with their texts as they show them (GBK).
std::vector<std::string> ShownBalloonTexts();
// The shell's tooltip windows (those of other processes, shown or not) as
// the shell holds them, read out of its own memory: the texts of each
// window's tools, GBK. A tray icon's tip is the text of a tool, and so is a
// balloon's text (a balloon is such a window, shown; Wine's comctl32 does
// not give its title back, which only a screenshot shows).
struct ShellTooltip {
  std::vector<std::string> tools;
  bool shown = false;
  RECT rect{};  // on the screen
};
std::vector<ShellTooltip> ShellTooltips();

// The stand-in browser: `iexplore.exe` resolves to browser_stand_in.exe
// beside the test (its App Paths entry), and Wine's own browser is disabled
// in the test prefix's registry. Each start appends "<creation time>
// <address>" to the log file named by KELDRA_BROWSER_LOG in the environment
// of the program that opened it (StandInBrowserEnvironment), so a test reads
// the addresses in the order the browsers were started. KeldraProcess
// registers it for every run.
bool RegisterStandInBrowser();
std::vector<std::pair<std::wstring, std::wstring>> StandInBrowserEnvironment(const std::wstring& logFile);
std::vector<std::string> StandInBrowserAddresses(const std::wstring& logFile);  // in start order

// The picture control `name` of the main window: the frame count of the
// picture it shows (0 for none) and the frame shown; -1 when it cannot be
// asked.
int PictureFrameCount(HWND window, std::string_view name);
int PictureCurrentFrame(HWND window, std::string_view name);
// A button of a dialog or message box by its id (IDOK, IDCANCEL, IDYES ...),
// posted.
void PressDialogButton(HWND dialog, int id);

// The common open and save dialogs (#32770 with the title the program set).
// The name its file-name box proposes, wide.
std::wstring FileDialogFileName(HWND dialog);
// Types `path` into the file-name box and presses the dialog's OK button.
// Whether the box was found.
bool AnswerFileDialog(HWND dialog, const std::wstring& path);
// Whether the window is gone within the time.
bool WaitUntilGone(HWND window, int timeoutMs = 10000);
// A player's whole answer to an open or save dialog of process `pid`: the
// path typed and OK pressed, a question whether to replace the file (a box
// of the dialog's title) answered Yes; whether the dialog is gone within the
// time.
bool CompleteFileDialog(HWND dialog, const std::wstring& path, DWORD pid, int timeoutMs = 10000);

// The whole screen as a PNG file; whether it was written.
bool SaveScreenshot(const std::wstring& path);
// The colours of a screen rectangle (for checking that something is drawn):
// how many distinct colours it holds.
int DistinctColours(RECT screenRect);

// What a process holds, sampled from outside it.
struct ProcessFigures {
  int threads = -1;           // ThreadCount
  int handles = -1;           // HandleCount
  uint64_t privateBytes = 0;  // committed private memory
  uint64_t workingSet = 0;
};
// The threads of process `pid` (a Toolhelp snapshot); -1 when it cannot be
// taken.
int ThreadCount(DWORD pid);
// The handles open in another process, counted by duplicating each handle
// value (Wine answers GetProcessHandleCount of another process with 0).
int HandleCount(HANDLE process);
// The handles open in another process by type ("Timer" -> 7), and the same
// as one line ("Event 3, File 5, ..."), to tell what a growing count is.
std::map<std::wstring, int> HandleTypes(HANDLE process);
std::string DescribeHandleTypes(HANDLE process);
// `process` needs query, read and duplicate access (a handle from
// CreateProcess has them).
ProcessFigures SampleProcess(HANDLE process);

// A stand-in for the game, since the game cannot run here: a top-level
// window of the test's own that takes the keyboard focus and records every
// key and click that reaches it, with the time it arrived.
class GameWindow {
 public:
  struct Event {
    UINT message;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_LBUTTONDOWN ...
    int vk;        // keys: the virtual key
    POINT screen;  // clicks: where, in screen pixels
    int64_t time;  // rt::CounterNow() when it arrived
  };

  explicit GameWindow(RECT area = RECT{660, 40, 1000, 400});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // Brings the window to the front with the keyboard focus; whether it has it.
  bool TakeFocus();
  std::vector<Event> Events() const;
  std::vector<Event> KeyEvents() const;  // key messages only
  void Clear();
  bool WaitForEvents(size_t count, int timeoutMs = 5000) const;
  // Waits until no event has come for `quietMs`.
  void WaitForQuiet(int quietMs, int timeoutMs = 10000) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Run(RECT area);
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  HANDLE ready_ = nullptr;
  DWORD threadId_ = 0;
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

}  // namespace driver
