// The kit's message box: the program's one box (platform/runtime/
// message_box.h), modal for the whole program rather than for the calling
// thread alone, which is all that sets it apart from the run time's.
#include "platform/kit/kit.h"
#include "platform/runtime/message_box.h"

namespace kit {

int KitMessageBox(std::string_view text, unsigned style, std::string_view title) {
  return rt::ShowMessageBox(text, style, title, rt::BoxModality::WholeProgram);
}

}  // namespace kit
