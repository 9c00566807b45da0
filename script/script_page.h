// The custom-combo page: script editor, script files, run switch.
//
// The page holds its state in its controls and in the two program-wide texts
// of script/script_file.h. Every handler runs on the UI thread, on a click.
#pragma once
#include "platform/gbk_literal.h"

namespace kit {
class Window;
}

inline constexpr const char* kScriptDialog = "通用对话框_脚本"_gbk;

// The four add-line buttons (按钮EX8 to 按钮EX11): each appends its line,
// built from its box's text, to the editor; 按钮EX8 writes the start line
// into 按键 instead (emptied first) and enables 按钮EX9 to 按钮EX11.
void OnAddStartKeyButtonClick(kit::Window& window);
void OnAddKeyLineButtonClick(kit::Window& window);
void OnAddMouseLineButtonClick(kit::Window& window);
void OnAddDelayLineButtonClick(kit::Window& window);
// 按钮EX14: the editor loses its last line.
void OnDeleteLastLineButtonClick(kit::Window& window);
// 按钮EX12: builds LastSavedScriptText, asks for a file ("保存你的脚本") and
// replaces that file whole with it; a write that fails leaves the old file.
void OnSaveScriptButtonClick(kit::Window& window);
// 按钮EX13: asks for a file ("请选择你的脚本文件") and puts its first line
// into 按键 and the rest into the editor.
void OnLoadScriptButtonClick(kit::Window& window);

// Binds the page's handlers (the seven buttons and the run switch); once, at
// start-up.
void BindScriptPage(kit::Window& mainWindow);
