#include "script/script_page.h"

#include <span>

#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/script_file.h"
#include "script/script_runner.h"
#include "platform/gbk_literal.h"

namespace {

// The buttons that 按钮EX8 enables after writing a start line.
constexpr const char* kCommandLineButtons[] = {"按钮EX9"_gbk, "按钮EX10"_gbk, "按钮EX11"_gbk};

void AddLine(kit::Window& window, std::string_view button) {
  const AddLineRow* row = AddLineRowOf(button);
  if (!row) return;
  const std::string line = AddedLineText(*row, window.Get<kit::Editbox>(row->source).Text());
  auto& target = window.Get<kit::Editbox>(row->target);
  if (row->replacesTarget) target.SetText("");
  target.InsertText(-1, line);
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void OnAddStartKeyButtonClick(kit::Window& window) {
  AddLine(window, "按钮EX8"_gbk);
  for (const char* name : kCommandLineButtons) window.Find(name)->SetDisabled(false);
}

void OnAddKeyLineButtonClick(kit::Window& window) { AddLine(window, "按钮EX9"_gbk); }
void OnAddMouseLineButtonClick(kit::Window& window) { AddLine(window, "按钮EX10"_gbk); }
void OnAddDelayLineButtonClick(kit::Window& window) { AddLine(window, "按钮EX11"_gbk); }

void OnDeleteLastLineButtonClick(kit::Window& window) {
  auto& editor = window.Get<kit::Editbox>(kEditorBox);
  editor.SetText(WithoutLastLine(editor.Text()));
}

void OnSaveScriptButtonClick(kit::Window& window) {
  auto& dialog = window.Get<kit::FileDialog>(kScriptDialog);
  dialog.kind = kit::FileDialog::kSave;
  dialog.title = "保存你的脚本"_gbk;
  // Built before the dialog runs, so a cancelled save still leaves it.
  LastSavedScriptText() =
      ScriptFileText(window.Get<kit::Editbox>(kStartLineBox).Text(), window.Get<kit::Editbox>(kEditorBox).Text());
  if (!dialog.Open()) return;
  // Through a temporary file beside it: a save that fails half-way (disk
  // full, file locked or read-only) leaves the old script whole. Failures
  // show nothing.
  rt::ReplaceFileWhole(dialog.fileName, {Bytes(LastSavedScriptText())});
}

void OnLoadScriptButtonClick(kit::Window& window) {
  auto& dialog = window.Get<kit::FileDialog>(kScriptDialog);
  dialog.kind = kit::FileDialog::kOpen;
  dialog.title = "请选择你的脚本文件"_gbk;
  if (!dialog.Open()) return;
  LoadedScript loaded = LoadScriptText(rt::ReadWholeFile(dialog.fileName));
  LastLoadedScriptText() = std::move(loaded.text);
  window.Get<kit::Editbox>(kStartLineBox).SetText(loaded.startLine);
  window.Get<kit::Editbox>(kEditorBox).SetText(loaded.editor);
}

void BindScriptPage(kit::Window& mainWindow) {
  kit::Window* w = &mainWindow;
  SetScriptWindow(w);
  auto bind = [w](const char* button, void (*handler)(kit::Window&)) {
    w->Get<kit::Button>(button).onClick = [w, handler] { handler(*w); };
  };
  bind("按钮EX8"_gbk, OnAddStartKeyButtonClick);
  bind("按钮EX9"_gbk, OnAddKeyLineButtonClick);
  bind("按钮EX10"_gbk, OnAddMouseLineButtonClick);
  bind("按钮EX11"_gbk, OnAddDelayLineButtonClick);
  bind("按钮EX14"_gbk, OnDeleteLastLineButtonClick);
  bind("按钮EX12"_gbk, OnSaveScriptButtonClick);
  bind("按钮EX13"_gbk, OnLoadScriptButtonClick);
  w->Get<kit::Choicebox>("是否开启"_gbk).onClick = [w] { OnScriptSwitchClick(*w); };
}
