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

DWORD WINAPI OpenStartWebPagesThread(LPVOID) {
  // ShellExecute may hand the address to a shell extension, which wants COM
  // on the calling thread.
  const bool com = ComInit();
  OpenStartWebPages();
  ComUninit(com);
  return 0;
}

class StartPagesThread {
 public:
  ~StartPagesThread() { Wait(); }  // for an end that runs no end routines
  bool Start() {
    if (!handle_) handle_.Reset(CreateThread(nullptr, 0, OpenStartWebPagesThread, nullptr, 0, nullptr));
    return handle_.Valid();
  }
  void Wait() {
    if (!handle_) return;
    WaitForSingleObject(handle_.Get(), kEndWaitMs);
    handle_.Reset();
  }

 private:
  rt::UniqueHandle handle_;
};

StartPagesThread pagesThread;

}  // namespace

void OpenStartWebPagesInBackground() {
  if (!pagesThread.Start()) {
    OpenStartWebPages();  // no thread to be had: here, as they always were
    return;
  }
  rt::RegisterEndRoutine([] { pagesThread.Wait(); });
}
