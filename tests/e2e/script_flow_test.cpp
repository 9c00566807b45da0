// A player writes a combo script with the custom-combo page's own buttons
// (the start key and a skill key pressed into their boxes, each line added
// by its button), saves it through the save dialog, empties the boxes,
// loads it back through the open dialog, switches it on and presses the
// start key while the game (a stand-in window of the test's own that
// records what reaches it) has the focus: the script's keys and click
// arrive in order with its delay, at every press, until it is switched off.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/key_names.h"
#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

using driver::GameWindow;
using herotest::KeldraTest;

constexpr const char* kStartLine = "按键"_gbk;
constexpr const char* kEditor = "编辑框_脚本编辑区"_gbk;
constexpr const char* kSwitch = "是否开启"_gbk;
constexpr int kStartKey = VK_F6;

// A text as an edit box shows it and gives it back (through UTF-16).
std::string Shown(std::string_view gbk) { return WideToGbk(GbkToWide(gbk)); }

class ScriptFlow : public KeldraTest {
 protected:
  bool WaitForText(const char* box, std::string_view expected) {
    return driver::WaitUntil([&] { return driver::ControlText(main_, box) == Shown(expected); }, 5000);
  }
  // A real click on a button of the page, once it is there to be clicked.
  void Click(const char* button) {
    herotest::Activate(main_);
    driver::ClickControl(main_, button);
  }
  // The button's line appears in the box; clicked again if the click was lost.
  void AddLine(const char* button, const char* box, std::string_view expected) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(button);
      if (WaitForText(box, expected)) return;
    }
    ADD_FAILURE() << button << " did not write " << expected << "; the box holds " << driver::ControlText(main_, box);
  }
  // The switch clicked into `on`; clicked again only while it still shows
  // the other state, so a click lost by the virtual desktop is made up for
  // and a click that arrived is never undone.
  bool Switch(bool on) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(kSwitch);
      if (driver::WaitUntil([&] { return driver::IsChecked(main_, kSwitch) == on; }, 4000)) return true;
    }
    return false;
  }
  // A key pressed in a key box, as a player does: a click into it, the key.
  void PressKeyIn(const char* box, int vk) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(box);
      driver::TapKey(vk, 120);
      if (WaitForText(box, KeyName(vk))) return;
    }
    ADD_FAILURE() << box << " does not show " << KeyName(vk);
  }
  // One of the page's file dialogs, answered with `path`; the name it proposed.
  std::wstring Dialog(const char* button, const char* title, const std::wstring& path) {
    Click(button);
    HWND dialog = driver::WaitForMessageBox(title, keldra_.Pid());
    EXPECT_NE(dialog, nullptr) << title;
    if (!dialog) return {};
    const std::wstring proposed = driver::FileDialogFileName(dialog);
    EXPECT_TRUE(driver::CompleteFileDialog(dialog, path, keldra_.Pid())) << title;
    driver::WaitForIdle(main_);  // the handler's write or load, after the dialog
    return proposed;
  }
  // The game takes the focus with the cursor over it, and the start key is
  // pressed as a player presses it (held 120 ms: under Wine another
  // process's poll can miss a shorter tap). What reached the game, without
  // the start key's own events: once `expected` of them came (the start
  // key's two and the script's; on a loaded machine the script's thread can
  // start late), and then no more for a while.
  std::vector<GameWindow::Event> PressStartKey(GameWindow& game, size_t expected) {
    EXPECT_TRUE(game.TakeFocus());
    RECT r{};
    GetWindowRect(game.Handle(), &r);
    driver::MoveCursor(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Sleep(100);
    game.Clear();
    driver::TapKey(kStartKey, 120);
    if (expected > 0) game.WaitForEvents(2 + expected, 10000);
    game.WaitForQuiet(800);
    std::vector<GameWindow::Event> played;
    for (const GameWindow::Event& e : game.Events()) {
      if (e.vk != kStartKey) played.push_back(e);
    }
    return played;
  }

  driver::TempFolder folder_{L"ksf"};
};

TEST_F(ScriptFlow, AScriptBuiltWithThePageSavedLoadedArmedAndRunOnItsStartKey) {
  ASSERT_TRUE(herotest::ShowPage(main_, "自定连招"_gbk));
  EXPECT_EQ(e2e::ScreenshotAndCheck(main_, MainWindowPage::CustomComboPage, L"e2e-script-page.png"),
            std::vector<std::string>{});

  // Built with the page's buttons.
  PressKeyIn("编辑框EX2"_gbk, kStartKey);
  AddLine("按钮EX8"_gbk, kStartLine, "启动热键(F6)"_gbk);
  PressKeyIn("编辑框EX3"_gbk, 'A');
  AddLine("按钮EX9"_gbk, kEditor, "按键(A)\r\n"_gbk);
  AddLine("按钮EX11"_gbk, kEditor, "按键(A)\r\n延时(100)\r\n"_gbk);
  AddLine("按钮EX10"_gbk, kEditor, "按键(A)\r\n延时(100)\r\n鼠标(左键)\r\n"_gbk);
  PressKeyIn("编辑框EX3"_gbk, 'B');
  AddLine("按钮EX9"_gbk, kEditor, "按键(A)\r\n延时(100)\r\n鼠标(左键)\r\n按键(B)\r\n"_gbk);
  const std::string script = "启动热键(F6)\r\n按键(A)\r\n延时(100)\r\n鼠标(左键)\r\n按键(B)\r\n"_gbk;

  // Saved under a Chinese name without extension: it gets "lua".
  EXPECT_EQ(Dialog("按钮EX12"_gbk, "保存你的脚本"_gbk, folder_.Path() + L"\\\u6211\u7684\u8FDE\u62DB"),  // 我的连招
            L"\u6211\u7684\u811A\u672C");                                                                  // 我的脚本
  const std::wstring file = folder_.Path() + L"\\\u6211\u7684\u8FDE\u62DB.lua";
  const std::vector<uint8_t> saved = driver::ReadFileBytes(file);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), script);

  // Emptied, then loaded back by the name the open dialog proposes.
  driver::SetControlText(main_, kStartLine, "");
  driver::SetControlText(main_, kEditor, "");
  ASSERT_TRUE(WaitForText(kEditor, ""));
  const std::wstring proposed = Dialog("按钮EX13"_gbk, "请选择你的脚本文件"_gbk, file);
  EXPECT_EQ(proposed, L"\u6211\u7684\u8FDE\u62DB.lua");
  EXPECT_TRUE(WaitForText(kStartLine, "启动热键(F6)"_gbk)) << driver::ControlText(main_, kStartLine);
  EXPECT_TRUE(WaitForText(kEditor, "按键(A)\r\n延时(100)\r\n鼠标(左键)\r\n按键(B)"_gbk)) << driver::ControlText(main_, kEditor);

  // Switched on: the lines can no longer be changed by the buttons.
  ASSERT_TRUE(Switch(true));
  ASSERT_TRUE(driver::WaitUntil([&] { return !driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
  Sleep(400);  // the switch's 200 ms wait

  GameWindow game(herotest::kGameArea);
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    const std::vector<GameWindow::Event> played = PressStartKey(game, 6);
    ASSERT_EQ(played.size(), 6u) << "A, the click and B, down and up each";
    const UINT expected[] = {WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP};
    const int keys[] = {'A', 'A', 0, 0, 'B', 'B'};
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(played[i].message, expected[i]) << i;
      EXPECT_EQ(played[i].vk, keys[i]) << i;
    }
    herotest::ExpectKeyThenDelayedClick(played[0], played[1], played[2]);
  }

  // Switched off: the start key runs nothing.
  ASSERT_TRUE(Switch(false));
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
  EXPECT_TRUE(PressStartKey(game, 0).empty());
}

}  // namespace
