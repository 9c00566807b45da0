#include "keys/system_input.h"

#include "keys/key_synthesis.h"
#include "platform/runtime/runtime.h"

namespace {

class SystemInput final : public InputActions {
 public:
  void PressKey(int virtualKey) override { ::PressKey(virtualKey); }
  void SendKeyPress(int virtualKey) override { ::SendKeyPress(virtualKey); }
  void Click(int kind) override { ClickMouse(std::nullopt, std::nullopt, kind); }
  void Sleep(int milliseconds) override { rt::SleepMilliseconds(milliseconds); }
};

}  // namespace

InputActions& SystemInputActions() {
  static SystemInput input;
  return input;
}
