#include "script/key_boxes.h"

#include "keys/key_names.h"
#include "platform/kit/kit.h"

namespace {

void ShowKeyName(kit::Editbox& box, int virtualKey) {
  // Emptied first, so a key without a name leaves the box blank rather than
  // showing the previous name.
  box.SetText("");
  box.SetText(KeyName(virtualKey));
}

}  // namespace

void OnStartKeyBoxKeyDown(kit::Window& window, int virtualKey, int) {
  ShowKeyName(window.Get<kit::Editbox>(kStartKeyBoxName), virtualKey);
}

void OnSkillKeyBoxKeyDown(kit::Window& window, int virtualKey, int) {
  ShowKeyName(window.Get<kit::Editbox>(kSkillKeyBoxName), virtualKey);
}

void BindScriptKeyBoxes(kit::Window& window) {
  kit::Window* w = &window;
  window.Get<kit::Editbox>(kStartKeyBoxName).onKeyDown = [w](int vk, int shift) {
    OnStartKeyBoxKeyDown(*w, vk, shift);
  };
  window.Get<kit::Editbox>(kSkillKeyBoxName).onKeyDown = [w](int vk, int shift) {
    OnSkillKeyBoxKeyDown(*w, vk, shift);
  };
}
