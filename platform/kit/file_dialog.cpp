// The common open and save dialog.
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/gbk.h"
#include "platform/kit/kit_internal.h"
#include "platform/runtime/system_library.h"

namespace kit {

bool FileDialog::Open() {
  // The single file type is shown as both its description and its pattern:
  // "*.lua\0*.lua\0\0".
  std::wstring type = GbkToWide(filter);
  std::wstring filterList;
  if (!type.empty()) {
    filterList = type;
    filterList.push_back(L'\0');
    filterList += type;
    filterList.push_back(L'\0');
  }
  filterList.push_back(L'\0');

  std::wstring proposed = GbkToWide(fileName);
  std::vector<wchar_t> path(32768, L'\0');
  if (proposed.size() < path.size()) std::copy(proposed.begin(), proposed.end(), path.begin());
  std::wstring titleW = GbkToWide(title);
  std::wstring extW = GbkToWide(defaultExt);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner_.Handle();
  ofn.lpstrFilter = filterList.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrTitle = titleW.empty() ? nullptr : titleW.c_str();
  ofn.lpstrDefExt = extW.empty() ? nullptr : extW.c_str();
  // No OFN_NOCHANGEDIR: choosing a file may make its folder the current
  // directory, as the program's dialogs always have.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              (kind == kSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);

  // Looked up here rather than imported, so the start-up does not load the
  // dialogs' library for a dialog most sessions never open.
  using DialogFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
  const auto dialog =
      rt::SystemFunction<DialogFn>(L"comdlg32.dll", kind == kSave ? "GetSaveFileNameW" : "GetOpenFileNameW");
  if (!dialog || !dialog(&ofn)) return false;
  fileName = WideToGbk(path.data());
  return true;
}

}  // namespace kit
