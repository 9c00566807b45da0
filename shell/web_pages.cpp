#include "shell/web_pages.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/com_apartment.h"
#include "platform/runtime/runtime.h"

bool OpenInBrowser(std::string_view address) {
  const std::string parameters(address);
  // The build allows only URL characters in the addresses, so the narrow
  // function passes them unchanged.
  HINSTANCE result = ShellExecuteA(nullptr, "open", "iexplore.exe", parameters.c_str(), "", SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) != ERROR_FILE_NOT_FOUND;
}

void OpenStartWebPages() {
  for (std::string_view page : StartWebPages) OpenInBrowser(page);
}

namespace {

// The thread that opens the start pages. The end waits for it (a few
// seconds at most): a thread ended by the process's exit in the middle of
// starting a browser can hold the loader's lock, and the exit then hangs on
// it for good.
constexpr DWORD kEndWaitMs = 5000;

class StartPagesThread {
 public:
  ~StartPagesThread() { Wait(); }  // an end that runs no end routines
  void Start() {
    handle_ = CreateThread(nullptr, 0, Run, nullptr, 0, nullptr);
    if (!handle_) {
      OpenStartWebPages();  // no thread to be had: here, as they always were
      return;
    }
    rt::RegisterEndRoutine([] { pagesThread.Wait(); });
  }
  void Wait() {
    if (!handle_) return;
    WaitForSingleObject(handle_, kEndWaitMs);
    CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  static DWORD WINAPI Run(LPVOID) {
    // ShellExecute may hand the address to a shell extension, which wants
    // COM on the calling thread.
    const bool com = ComInit();
    OpenStartWebPages();
    ComUninit(com);
    return 0;
  }
  static StartPagesThread pagesThread;
  friend void ::OpenStartWebPagesInBackground();
  HANDLE handle_ = nullptr;
};

StartPagesThread StartPagesThread::pagesThread;

}  // namespace

void OpenStartWebPagesInBackground() { StartPagesThread::pagesThread.Start(); }
