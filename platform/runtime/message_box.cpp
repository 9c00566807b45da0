#include <windows.h>

#include "platform/gbk.h"
#include "platform/runtime/runtime.h"
#include "platform/gbk_literal.h"

namespace rt {

int RuntimeMessageBox(std::string_view text, unsigned style, std::optional<std::string_view> caption) {
  // Task-modal with no owner: every top-level window of the calling thread is
  // disabled while the box is up, whichever thread calls.
  std::wstring wideText = GbkToWide(text);
  std::wstring wideCaption = GbkToWide(caption.value_or("信息："_gbk));
  return MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), style | MB_TASKMODAL);
}

}  // namespace rt
