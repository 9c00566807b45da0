#include "script/script_page.h"

#include <span>

#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/key_boxes.h"
#include "script/script_file.h"
#include "script/script_runner.h"
#include "platform/gbk_literal.h"

namespace {

void AddLine(const ScriptPage& page, AddLineRowIndex index) {
  const ScriptPage::AddLine& controls = page.addLines[index];
  const std::string line = AddedLineText(AddLineRows()[index], controls.source.Text());
  if (AddLineRows()[index].replacesTarget) controls.target.SetText("");
  controls.target.InsertText(-1, line);
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void OnAddStartKeyButtonClick(const ScriptPage& page) {
  AddLine(page, kStartLineRow);
  // The command lines need a start line before them.
  for (size_t row = kKeyLineRow; row < kAddLineRowCount; ++row) page.addLines[row].button.SetDisabled(false);
}

void OnAddKeyLineButtonClick(const ScriptPage& page) { AddLine(page, kKeyLineRow); }
void OnAddMouseLineButtonClick(const ScriptPage& page) { AddLine(page, kMouseLineRow); }
void OnAddDelayLineButtonClick(const ScriptPage& page) { AddLine(page, kDelayLineRow); }

void OnDeleteLastLineButtonClick(const ScriptPage& page) {
  page.editor.SetText(WithoutLastLine(page.editor.Text()));
}

void OnSaveScriptButtonClick(const ScriptPage& page) {
  kit::FileDialog& dialog = page.dialog;
  dialog.kind = kit::FileDialog::kSave;
  dialog.title = "保存你的脚本"_gbk;
  // Built before the dialog runs, so a cancelled save still leaves it.
  LastSavedScriptText() = ScriptFileText(page.startLine.Text(), page.editor.Text());
  if (!dialog.Open()) return;
  // Through a temporary file beside it: a save that fails half-way (disk
  // full, file locked or read-only) leaves the old script whole. Failures
  // show nothing.
  rt::ReplaceFileWhole(dialog.fileName, {Bytes(LastSavedScriptText())});
}

void OnLoadScriptButtonClick(const ScriptPage& page) {
  kit::FileDialog& dialog = page.dialog;
  dialog.kind = kit::FileDialog::kOpen;
  dialog.title = "请选择你的脚本文件"_gbk;
  if (!dialog.Open()) return;
  LoadedScript loaded = LoadScriptText(rt::ReadWholeFile(dialog.fileName));
  LastLoadedScriptText() = std::move(loaded.text);
  page.startLine.SetText(loaded.startLine);
  page.editor.SetText(loaded.editor);
}

void BindScriptPage(const ScriptPage& page) {
  SetScriptEditor(&page.editor);
  BindScriptKeyBoxes(page.startKeyBox, page.skillKeyBox);
  auto bind = [&page](kit::Button& button, void (*handler)(const ScriptPage&)) {
    button.onClick = [page, handler] { handler(page); };
  };
  bind(page.addLines[kStartLineRow].button, OnAddStartKeyButtonClick);
  bind(page.addLines[kKeyLineRow].button, OnAddKeyLineButtonClick);
  bind(page.addLines[kMouseLineRow].button, OnAddMouseLineButtonClick);
  bind(page.addLines[kDelayLineRow].button, OnAddDelayLineButtonClick);
  bind(page.deleteLast, OnDeleteLastLineButtonClick);
  bind(page.save, OnSaveScriptButtonClick);
  bind(page.load, OnLoadScriptButtonClick);
  page.runSwitch.onClick = [page] { OnScriptSwitchClick(page); };
}
