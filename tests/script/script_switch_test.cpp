// The run switch in this process, on the main window's layout with the
// script page bound: what a start leaves in the command table and in the
// hotkey table. (Presses of the start key are tested through the real
// program, script_page_test: under Wine, keys pressed while a window of this
// test's own process was in front did not show in its key state.)
#include <gtest/gtest.h>
#include <windows.h>

#include "keys/hotkey_table.h"
#include "keys/hotkeys.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "script/command_interpreter.h"
#include "script/script_page.h"
#include "script/script_runner.h"
#include "shell/main_window_layout.h"
#include "platform/gbk_literal.h"

namespace {

class ScriptSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    ConstructHotkeyTable();
    ConstructScriptInterpreter();
    window_ = kit::CreateWindowFromSpec(MainWindowLayout(), [](kit::Window& w) { BindScriptPage(ScriptPage::In(w)); });
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    UnregisterHotkey();
    if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
    rt::DelayWithEvents(50);
    DestroyScriptInterpreter();
    DestroyHotkeyTable();
  }

  void Check(bool on) {
    auto& box = window_->Get<kit::Choicebox>("是否开启"_gbk);
    box.SetChecked(on);
    OnScriptSwitchClick(ScriptPage::In(*window_));  // what the click runs, the state already changed
  }

  kit::Window* window_ = nullptr;
};

// Every start appends the three commands again; the first start's rows are
// the ones found, so runs behave alike however often the script was armed.
TEST_F(ScriptSwitch, EveryStartAppendsTheThreeCommands) {
  window_->Get<kit::Editbox>("按键"_gbk).SetText("启动热键(空格键)"_gbk);
  for (int start = 1; start <= 3; ++start) {
    Check(true);
    Check(false);
  }
  auto interpreter = ScriptInterpreter();
  ASSERT_NE(interpreter, nullptr);
  EXPECT_EQ(interpreter->CommandCount(), 9);
  EXPECT_EQ(interpreter->FindCommand("延时"_gbk), 1);
  EXPECT_EQ(interpreter->FindCommand("鼠标"_gbk), 2);
  EXPECT_EQ(interpreter->FindCommand("按键"_gbk), 3);
  EXPECT_EQ(interpreter->FindCommand("说明"_gbk), 10);
  // Re-arming on the same key reuses its hotkey record.
  EXPECT_EQ(ProgramHotkeyTable()->Size(), 1u);
  EXPECT_EQ(ScriptStartKey(), VK_SPACE);
}

// A start-key name that names no key registers nothing and shows nothing;
// the switch stays checked and the controls disabled until it is unchecked.
TEST_F(ScriptSwitch, AStartKeyWithoutANameArmsNothing) {
  window_->Get<kit::Editbox>("编辑框EX2"_gbk).SetText("");
  window_->Get<kit::Editbox>("按键"_gbk).SetText("启动热键()"_gbk);
  Check(true);
  EXPECT_EQ(ScriptStartKey(), 0);
  EXPECT_TRUE(window_->Get<kit::Choicebox>("是否开启"_gbk).Checked());
  EXPECT_TRUE(window_->Get<kit::Editbox>("编辑框EX2"_gbk).Disabled());
  EXPECT_EQ(ProgramHotkeyTable()->Size(), 0u);
}

}  // namespace
