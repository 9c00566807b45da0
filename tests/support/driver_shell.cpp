#include "tests/support/driver_shell.h"

#include <shellapi.h>
#include <commctrl.h>

#include <cwchar>

#include "platform/gbk.h"
#include "platform/runtime/unique_handle.h"

namespace driver {

bool ShellHasTrayIcon(HWND owner, UINT id) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = owner;
  probe.uID = id;
  probe.uFlags = 0;  // change nothing
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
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

}  // namespace driver
