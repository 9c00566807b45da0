// The custom-combo page: script editor, script files, run switch.
//
// The page holds its state in its controls and in the two program-wide texts
// of script/script_file.h. Every handler runs on the UI thread, on a click.
#pragma once
#include "script/script_page_layout.h"

// The four add-line buttons: each appends its line, built from its box's
// text, to the editor; the start-key row writes the start line instead
// (emptied first) and enables the three other add buttons.
void OnAddStartKeyButtonClick(const ScriptPage& page);
void OnAddKeyLineButtonClick(const ScriptPage& page);
void OnAddMouseLineButtonClick(const ScriptPage& page);
void OnAddDelayLineButtonClick(const ScriptPage& page);
// The editor loses its last line.
void OnDeleteLastLineButtonClick(const ScriptPage& page);
// Builds LastSavedScriptText, asks for a file ("保存你的脚本") and
// replaces that file whole with it; a write that fails leaves the old file.
void OnSaveScriptButtonClick(const ScriptPage& page);
// Asks for a file ("请选择你的脚本文件") and puts its first line into the
// start line and the rest into the editor.
void OnLoadScriptButtonClick(const ScriptPage& page);

// Binds the page's handlers (the seven buttons, the run switch and the two
// key boxes); once, at start-up.
void BindScriptPage(const ScriptPage& page);
