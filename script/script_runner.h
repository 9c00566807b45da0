// The custom-combo page's run switch 是否开启 and the script runner: arming
// registers the start hotkey, and each press of it runs the editor's text
// through the program's command interpreter on a thread of its own.
#pragma once
#include <windows.h>

#include <cstdint>

namespace kit {
class Editbox;
}
struct ScriptPage;

// ScriptStartKey: the virtual key of the start hotkey, written by every start
// that passes the start-line check (0 until then, and for a name that names
// no key). UI thread.
int32_t ScriptStartKey();

// The click of 是否开启 (its checked state already changed): checked arms
// the script (StartScript); unchecked enables the setup controls again and
// clears every hotkey, the combos' included. A run in progress goes on.
void OnScriptSwitchClick(const ScriptPage& page);
// Arms the script: refuses an empty start line ("请先编写好脚本启动热键!",
// switch unchecked); else registers the start key named in the start-key
// box, disables the setup controls, waits 200 ms while handling messages and
// then adds the three commands.
void StartScript(const ScriptPage& page);
// Appends "延时", "鼠标" and "按键" to the program's interpreter.
void RegisterScriptCommands();

// The start hotkey's routine: runs on a new thread at each press; the
// argument (the hotkey id) is not used.
DWORD WINAPI ScriptThreadEntry(LPVOID hotkeyId);
// Runs the editor text as it is at this moment, on the calling thread.
void RunScript();

// The command table's routines: each takes its own copy of the argument (""
// for none) and plays its command on the system's input.
void DelayCommandEntry(const char* text);
void MouseCommandEntry(const char* text);
void KeyCommandEntry(const char* text);

// The editor RunScript reads; set when the page is bound.
void SetScriptEditor(const kit::Editbox* editor);
