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

void OnStartKeyBoxKeyDown(kit::Editbox& box, int virtualKey, int) { ShowKeyName(box, virtualKey); }

void OnSkillKeyBoxKeyDown(kit::Editbox& box, int virtualKey, int) { ShowKeyName(box, virtualKey); }

void BindScriptKeyBoxes(kit::Editbox& startKeyBox, kit::Editbox& skillKeyBox) {
  kit::Editbox* start = &startKeyBox;
  kit::Editbox* skill = &skillKeyBox;
  start->onKeyDown = [start](int vk, int shift) { OnStartKeyBoxKeyDown(*start, vk, shift); };
  skill->onKeyDown = [skill](int vk, int shift) { OnSkillKeyBoxKeyDown(*skill, vk, shift); };
}
