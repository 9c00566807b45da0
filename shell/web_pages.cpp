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
  HINSTANCE result =
      ShellExecuteA(nullptr, "open", "iexplore.exe", parameters.c_str(), "", SW_SHOWNORMAL);  // ASCII only
  return reinterpret_cast<INT_PTR>(result) != ERROR_FILE_NOT_FOUND;
}

void OpenStartWebPagesWhenIdle() {
  for (std::string_view page : StartWebPages) {
    rt::RunWhenIdle([page] {
      // ShellExecute may hand the address to a shell extension, which wants
      // COM on the calling thread.
      const bool com = ComInit();
      OpenInBrowser(page);
      ComUninit(com);
    });
  }
}
