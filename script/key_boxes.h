// The two key boxes of the custom-combo page: the start-key box and the
// skill-key box show the name of the last key pressed in them, and nothing
// else (the layout gives them kit::kKeyCapture, so typing enters nothing).
#pragma once
#include "platform/gbk_literal.h"

namespace kit {
class Window;
}

inline constexpr const char* kStartKeyBoxName = "编辑框EX2"_gbk;
inline constexpr const char* kSkillKeyBoxName = "编辑框EX3"_gbk;

// Key-down handlers of the two boxes of `window`: the box is emptied, then
// shows KeyName of the key (nothing for a key without a name). shiftState is
// not used.
void OnStartKeyBoxKeyDown(kit::Window& window, int virtualKey, int shiftState);
void OnSkillKeyBoxKeyDown(kit::Window& window, int virtualKey, int shiftState);

// Binds the two handlers on the main window's boxes; called when the main
// window is created.
void BindScriptKeyBoxes(kit::Window& window);
