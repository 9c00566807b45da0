#include "script/script_runner.h"

#include <atomic>
#include <string>

#include "keys/hotkeys.h"
#include "keys/key_names.h"
#include "keys/system_input.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/command_interpreter.h"
#include "script/script_commands.h"
#include "script/script_file.h"
#include "script/script_page_layout.h"
#include "platform/gbk_literal.h"

namespace {

// Commands are added only once the wait is over: a press of the start key
// during it runs against a table that may still lack them.
constexpr int kArmingWaitMs = 200;

int32_t scriptStartKey = 0;
// Read by runs on hotkey threads; the control itself lives as long as the
// process (see platform/kit/kit.h).
std::atomic<const kit::Editbox*> scriptEditor{nullptr};

// What a start disables and the disarming enables, in this order: the two
// key boxes, then the four add buttons.
void SetSetupControlsDisabled(const ScriptPage& page, bool disabled) {
  page.startKeyBox.SetDisabled(disabled);
  page.skillKeyBox.SetDisabled(disabled);
  for (const ScriptPage::AddLine& line : page.addLines) line.button.SetDisabled(disabled);
}

}  // namespace

int32_t ScriptStartKey() { return scriptStartKey; }

void SetScriptEditor(const kit::Editbox* editor) { scriptEditor = editor; }

void OnScriptSwitchClick(const ScriptPage& page) {
  if (page.runSwitch.Checked()) {
    StartScript(page);
    return;
  }
  SetSetupControlsDisabled(page, false);
  UnregisterHotkey();
}

void StartScript(const ScriptPage& page) {
  if (page.startLine.Text().empty()) {
    kit::KitMessageBox("请先编写好脚本启动热键!"_gbk, MB_ICONINFORMATION, "Orvane :");
    // A state written from code raises no click, so this does not disarm.
    page.runSwitch.SetChecked(false);
    return;
  }
  scriptStartKey = KeyNameToVirtualKey(page.startKeyBox.Text());
  // A name that names no key gives 0, which registers nothing; no message.
  RegisterHotkey(ScriptThreadEntry, scriptStartKey);
  SetSetupControlsDisabled(page, true);
  rt::DelayWithEvents(kArmingWaitMs);
  RegisterScriptCommands();
}

void RegisterScriptCommands() {
  std::shared_ptr<CommandInterpreter> interpreter = ScriptInterpreter();
  if (!interpreter) return;
  // Every start appends three more rows; the first row of a name wins, so
  // only the first start's rows are ever called.
  interpreter->AddCommand("延时"_gbk, DelayCommandEntry, 1);
  interpreter->AddCommand("鼠标"_gbk, MouseCommandEntry, 1);
  interpreter->AddCommand("按键"_gbk, KeyCommandEntry, 1);
}

DWORD WINAPI ScriptThreadEntry(LPVOID) {
  RunScript();
  return 0;
}

void RunScript() {
  const kit::Editbox* editor = scriptEditor;
  if (!editor) return;
  // The kit keeps a control's text under its own lock, so reading it here,
  // off the UI thread, neither races the editor nor waits for the UI thread.
  const std::string text = editor->Text();
  // The run holds the interpreter until it ends, also past the tear-down.
  if (std::shared_ptr<CommandInterpreter> interpreter = ScriptInterpreter()) interpreter->RunScriptText(text);
}

void DelayCommandEntry(const char* text) {
  const std::string copy = text ? text : "";
  DelayCommand(SystemInputActions(), copy);
}

void MouseCommandEntry(const char* text) {
  const std::string copy = text ? text : "";
  MouseCommand(SystemInputActions(), copy);
}

void KeyCommandEntry(const char* text) {
  const std::string copy = text ? text : "";
  KeyCommand(SystemInputActions(), copy);
}
