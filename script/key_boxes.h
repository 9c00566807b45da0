// The two key boxes of the custom-combo page: the start-key box and the
// skill-key box show the name of the last key pressed in them, and nothing
// else (the layout gives them kit::kKeyCapture, so typing enters nothing).
#pragma once

namespace kit {
class Editbox;
}

// Key-down handlers of the two boxes: the box is emptied, then shows KeyName
// of the key (nothing for a key without a name). shiftState is not used.
void OnStartKeyBoxKeyDown(kit::Editbox& box, int virtualKey, int shiftState);
void OnSkillKeyBoxKeyDown(kit::Editbox& box, int virtualKey, int shiftState);

// Binds the two handlers; called when the script page is bound.
void BindScriptKeyBoxes(kit::Editbox& startKeyBox, kit::Editbox& skillKeyBox);
