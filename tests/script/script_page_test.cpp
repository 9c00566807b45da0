// The custom-combo page of the real Keldra.exe, driven from outside as a
// player would: its buttons, its file dialogs answered like any window, and
// the run switch with the real hotkey poll, the start key pressed while a
// stand-in game window of the test's own has the focus and records what
// reaches it.
//
// The page button 自定连招 is clicked first, and the page's controls are
// clicked with the real mouse; one the player could not click there (under
// a dialog, say) is pressed with a posted BM_CLICK (driver::PressControl).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combos/combo_table.h"
#include "keys/key_names.h"
#include "platform/gbk.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::GameWindow;
using driver::KeldraProcess;

constexpr int kHoldMs = 120;
constexpr const char* kStartLine = "按键"_gbk;
constexpr const char* kEditor = "编辑框_脚本编辑区"_gbk;
constexpr const char* kSwitch = "是否开启"_gbk;
constexpr const char* kSaveTitle = "保存你的脚本"_gbk;
constexpr const char* kOpenTitle = "请选择你的脚本文件"_gbk;
constexpr const char* kSetupControls[] = {"编辑框EX2"_gbk, "编辑框EX3"_gbk, "按钮EX8"_gbk, "按钮EX9"_gbk, "按钮EX10"_gbk, "按钮EX11"_gbk};
constexpr const char* kAlwaysEnabled[] = {kStartLine, kEditor, "编辑框EX4"_gbk, "编辑框EX5"_gbk, "按钮EX12"_gbk, "按钮EX13"_gbk, "按钮EX14"_gbk};

// A file's bytes as a text, read as another program reads it.
std::string ReadBytes(const std::wstring& path) {
  const std::vector<uint8_t> bytes = driver::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

// A text as an edit control shows it and gives it back (through UTF-16).
std::string Shown(std::string_view gbk) { return WideToGbk(GbkToWide(gbk)); }

class ScriptPage : public ::testing::Test {
 protected:
  void SetUp() override {
    keldra_ = std::make_unique<KeldraProcess>();
    ASSERT_TRUE(keldra_->Started());
    main_ = keldra_->WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
    ASSERT_TRUE(driver::ShowPage(main_, "自定连招"_gbk));
  }
  void TearDown() override {
    if (keldra_) {
      // The program must never have ended or shown a box of its own.
      EXPECT_TRUE(keldra_->Running()) << "Keldra ended";
      keldra_->Terminate();
    }
  }

  DWORD Pid() const { return keldra_->Pid(); }
  std::string Text(const char* name) const { return driver::ControlText(main_, name); }

  // Waits until the box shows `expected` (the handlers run on the program's
  // UI thread after the press arrives), then checks it.
  void ExpectText(const char* name, std::string_view expected) {
    const std::string shown = Shown(expected);
    driver::WaitUntil([&] { return Text(name) == shown; }, 5000);
    EXPECT_EQ(Text(name), shown) << name;
  }
  void Press(const char* name) { driver::PressControl(main_, name); }
  void PressAndExpect(const char* button, const char* box, std::string_view expected) {
    Press(button);
    ExpectText(box, expected);
  }
  void Type(const char* box, std::string_view text) {
    driver::SetControlText(main_, box, text);
    ExpectText(box, text);
  }

  // A key pressed in a key box: for real when the box can be clicked,
  // else the key-down posted to the box.
  void PressKeyIn(const char* box, int vk) {
    HWND c = driver::FindControl(main_, box);
    const POINT centre = driver::CentreOf(c);
    if (IsWindowVisible(c) && IsWindowEnabled(c) && WindowFromPoint(centre) == c) {
      driver::ClickAt(centre);
      driver::TapKey(vk);
    } else {
      PostMessageW(c, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
      PostMessageW(c, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
    }
    ExpectText(box, KeyName(vk));
  }

  // Runs the save or open dialog of `button` and answers it with `path`
  // (confirming a replace when asked). The name the dialog proposed.
  std::wstring RunDialog(const char* button, const char* title, const std::wstring& path) {
    // A click lost by the virtual desktop opens nothing: pressed again. A
    // press that arrived and is slow to show its dialog cannot run twice,
    // since the open dialog disables the main window.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      Press(button);
      dialog = driver::WaitForMessageBox(title, Pid(), 5000);
    }
    EXPECT_NE(dialog, nullptr) << title;
    if (!dialog) return {};
    const std::wstring proposed = driver::FileDialogFileName(dialog);
    // The save dialog asks before replacing a file, in a box of its title.
    EXPECT_TRUE(driver::CompleteFileDialog(dialog, path, Pid())) << title;
    // The handler goes on after the dialog; let it finish its write or load.
    SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    Sleep(100);
    return proposed;
  }
  void CancelDialog(const char* button, const char* title) {
    Press(button);
    HWND dialog = driver::WaitForMessageBox(title, Pid());
    ASSERT_NE(dialog, nullptr) << title;
    driver::PressDialogButton(dialog, IDCANCEL);
    EXPECT_TRUE(driver::WaitUntilGone(dialog));
  }

  // The script armed: start line from the start-key box as it is, the
  // editor text, the switch checked; waits out the 200 ms arming wait.
  void Arm(std::string_view script) {
    Type(kEditor, script);
    Press("按钮EX8"_gbk);
    driver::WaitUntil([&] { return !Text(kStartLine).empty(); }, 5000);
    Press(kSwitch);
    ASSERT_TRUE(driver::WaitUntil([&] { return !driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
    Sleep(400);
  }

  // The key events of `vk` that reached the game, as (down?, time).
  static std::vector<GameWindow::Event> KeysOf(const GameWindow& game, int vk) {
    std::vector<GameWindow::Event> out;
    for (const auto& e : game.KeyEvents()) {
      if (e.vk == vk) out.push_back(e);
    }
    return out;
  }
  static std::vector<GameWindow::Event> Clicks(const GameWindow& game) {
    std::vector<GameWindow::Event> out;
    for (const auto& e : game.Events()) {
      if (e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONUP || e.message == WM_RBUTTONDOWN ||
          e.message == WM_RBUTTONUP) {
        out.push_back(e);
      }
    }
    return out;
  }
  // The game takes the focus, the cursor rests over it, and the start key
  // goes down and up. Held 120 ms, as a player holds a key: under Wine a
  // process's key-state queries see a key that is up in its cached state as
  // up for 50 ms without asking again, so the poll samples about every 50 ms
  // and a shorter tap can fall between two samples.
  void PressStartKey(GameWindow& game, int vk) {
    ASSERT_TRUE(game.TakeFocus());
    RECT r{};
    GetWindowRect(game.Handle(), &r);
    driver::MoveCursor(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    game.Clear();
    driver::TapKey(vk, kHoldMs);
  }

  std::unique_ptr<KeldraProcess> keldra_;
  HWND main_ = nullptr;
  driver::TempFolder folder_{L"kls"};
};

// --- the editor ------------------------------------------------------------

TEST_F(ScriptPage, AddButtonsWriteTheirLines) {
  PressAndExpect("按钮EX8"_gbk, kStartLine, "启动热键(空格键)"_gbk);
  PressAndExpect("按钮EX9"_gbk, kEditor, "按键(Q)\r\n"_gbk);
  PressAndExpect("按钮EX10"_gbk, kEditor, "按键(Q)\r\n鼠标(左键)\r\n"_gbk);
  PressAndExpect("按钮EX11"_gbk, kEditor, "按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk);
  // A second start line replaces the first, built from the box at that time.
  PressKeyIn("编辑框EX2"_gbk, VK_F5);
  PressAndExpect("按钮EX8"_gbk, kStartLine, "启动热键(F5)"_gbk);
  // A key without a name leaves the key box empty: an empty argument.
  PressKeyIn("编辑框EX3"_gbk, VK_INSERT);
  PressAndExpect("按钮EX9"_gbk, kEditor, "按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n按键()\r\n"_gbk);
  // The typed boxes go in as they are, neither trimmed nor checked.
  Type("编辑框EX4"_gbk, " 1.5s");
  PressAndExpect("按钮EX11"_gbk, kEditor, "按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n按键()\r\n延时( 1.5s)\r\n"_gbk);
}

TEST_F(ScriptPage, DeletingFromTwoLinesTakesThreeClicks) {
  Type(kEditor, "A\r\nB\r\n");
  PressAndExpect("按钮EX14"_gbk, kEditor, "A\r\nB");
  PressAndExpect("按钮EX14"_gbk, kEditor, "A");
  PressAndExpect("按钮EX14"_gbk, kEditor, "");
  Press("按钮EX14"_gbk);
  Sleep(200);
  EXPECT_EQ(Text(kEditor), "");
}

// --- script files ------------------------------------------------------------

TEST_F(ScriptPage, SavingEmptyBoxesWritesOneLineEnd) {
  const std::wstring path = folder_.Path() + L"\\empty.lua";
  EXPECT_EQ(RunDialog("按钮EX12"_gbk, kSaveTitle, path), L"我的脚本");  // the first dialog's proposal
  EXPECT_EQ(ReadBytes(path), "\r\n");
}

TEST_F(ScriptPage, SaveThenLoadGivesBackTheStartLineAndTheLines) {
  Press("按钮EX8"_gbk);
  Press("按钮EX9"_gbk);
  Press("按钮EX10"_gbk);
  PressAndExpect("按钮EX11"_gbk, kEditor, "按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk);
  // A name without extension gets "lua"; a Chinese name is a GBK path.
  const std::wstring path = folder_.Path() + L"\\我的连招.lua";
  RunDialog("按钮EX12"_gbk, kSaveTitle, folder_.Path() + L"\\我的连招");
  EXPECT_EQ(ReadBytes(path), "启动热键(空格键)\r\n按键(Q)\r\n鼠标(左键)\r\n延时(100)\r\n"_gbk);

  Type(kStartLine, "");
  Type(kEditor, "");
  // The next dialog, save or open, starts from the file last chosen: it
  // proposes its name, in its folder, so the bare name finds it.
  EXPECT_EQ(RunDialog("按钮EX13"_gbk, kOpenTitle, L"我的连招.lua"), L"我的连招.lua");
  ExpectText(kStartLine, "启动热键(空格键)"_gbk);
  ExpectText(kEditor, "按键(Q)\r\n鼠标(左键)\r\n延时(100)"_gbk);  // no line end after the last line
}

TEST_F(ScriptPage, LoadCases) {
  const std::string S = "启动热键(Q)"_gbk, K = "按键(Q)"_gbk, D = "延时(50)"_gbk;
  struct Case {
    const char* name;
    std::string file;
    std::string startLine, editor;
  } cases[] = {
      {"saved", S + "\r\n" + K + "\r\n" + D + "\r\n", S, K + "\r\n" + D},
      {"repeated first line", K + "\r\n" + K + "\r\n" + D + "\r\n", K, "\r\n" + D},
      {"blank and whitespace lines", S + "\r\n" + K + "\r\n  \r\n\r\n" + D + "\r\n", S, K + "\r\n" + D},
      {"empty line after the start line", S + "\r\n\r\n" + K + "\r\n", S, "\r\n" + K},
      {"LF only", S + "\n" + K + "\n", S + "\n" + K + "\n", ""},
      {"zero byte", S + "\r\n" + K + std::string(1, '\0') + D + "\r\n", S, K},
      {"two empty boxes", "\r\n", "", ""},
      {"empty file", "", "", ""},
      // Not GBK: the lead byte B0 takes the CR after it, so the first line
      // end is the one after K; the bytes are kept as they are.
      {"not GBK", "\xB0\r\n" + K + "\r\n" + D + "\xFF", "\xB0\r\n" + K, D + "\xFF"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(kStartLine, "x");
    Type(kEditor, "y");
    const std::wstring file = folder_.Path() + L"\\load" + std::to_wstring(++n) + L".lua";
    WriteBytes(file, c.file);
    RunDialog("按钮EX13"_gbk, kOpenTitle, file);
    // The load runs on after the dialog has gone; on a loaded machine it can
    // come late, and a save before it would write the old boxes.
    const bool oneLine = c.startLine.find('\n') == std::string::npos;
    if (oneLine) {
      driver::WaitUntil([&] { return Text(kStartLine) == Shown(c.startLine) && Text(kEditor) == Shown(c.editor); }, 5000);
    } else {
      driver::WaitUntil([&] { return Text(kEditor) != "y"; }, 5000);
    }
    // What the boxes hold, byte for byte: saved back, they give the start
    // line, CR LF and the editor text (the write, too, can come late).
    const std::wstring back = folder_.Path() + L"\\back" + std::to_wstring(n) + L".lua";
    const std::string expected = c.startLine + "\r\n" + c.editor;
    RunDialog("按钮EX12"_gbk, kSaveTitle, back);
    driver::WaitUntil([&] { return ReadBytes(back) == expected; }, 5000);
    EXPECT_EQ(ReadBytes(back), expected);
    // And what they show (a one-line box shows no line break).
    if (c.startLine.find('\n') == std::string::npos) {
      EXPECT_EQ(Text(kStartLine), Shown(c.startLine));
      EXPECT_EQ(Text(kEditor), Shown(c.editor));
    }
  }
}

TEST_F(ScriptPage, CancellingEitherDialogChangesNothing) {
  Type(kStartLine, "启动热键(Q)"_gbk);
  Type(kEditor, "按键(Q)"_gbk);
  CancelDialog("按钮EX12"_gbk, kSaveTitle);
  CancelDialog("按钮EX13"_gbk, kOpenTitle);
  Sleep(200);
  EXPECT_EQ(Text(kStartLine), "启动热键(Q)"_gbk);
  EXPECT_EQ(Text(kEditor), "按键(Q)"_gbk);
  EXPECT_TRUE(driver::FolderNames(folder_.Path()).empty());
  // A cancelled dialog keeps its proposal for the next one.
  Press("按钮EX12"_gbk);
  HWND dialog = driver::WaitForMessageBox(kSaveTitle, Pid());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(driver::FileDialogFileName(dialog), L"我的脚本");
  driver::PressDialogButton(dialog, IDCANCEL);
  EXPECT_TRUE(driver::WaitUntilGone(dialog));
}

// A save that cannot replace its file leaves the old script whole, with no
// temporary file beside it and no message.
TEST_F(ScriptPage, ASaveIntoAReadOnlyOrLockedFileLeavesTheOldFile) {
  Type(kStartLine, "启动热键(Q)"_gbk);
  Type(kEditor, "按键(W)\r\n"_gbk);
  const std::string old = "启动热键(E)\r\n按键(E)\r\n"_gbk;

  const std::wstring readOnly = folder_.Path() + L"\\readonly.lua";
  WriteBytes(readOnly, old);
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  RunDialog("按钮EX12"_gbk, kSaveTitle, readOnly);
  EXPECT_EQ(ReadBytes(readOnly), old);

  const std::wstring locked = folder_.Path() + L"\\locked.lua";
  WriteBytes(locked, old);
  HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  RunDialog("按钮EX12"_gbk, kSaveTitle, locked);
  CloseHandle(hold);
  EXPECT_EQ(ReadBytes(locked), old);

  EXPECT_EQ(driver::FolderNames(folder_.Path()).size(), 2u) << "a temporary file was left";
  EXPECT_FALSE(driver::MessageBoxShown("Orvane :", Pid()));
  // The same save into a free file works.
  const std::wstring free = folder_.Path() + L"\\free.lua";
  RunDialog("按钮EX12"_gbk, kSaveTitle, free);
  EXPECT_EQ(ReadBytes(free), "启动热键(Q)\r\n按键(W)\r\n"_gbk);
}

// --- the run switch and the runner -------------------------------------------

TEST_F(ScriptPage, ArmedWithTheSpaceBarTheScriptPressesWaitsAndClicks) {
  GameWindow game;
  Arm("按键(a)\r\n延时(100)\r\n鼠标(左键)"_gbk);
  for (const char* name : kSetupControls) EXPECT_FALSE(driver::IsEnabledControl(main_, name)) << name;
  for (const char* name : kAlwaysEnabled) EXPECT_TRUE(driver::IsEnabledControl(main_, name)) << name;
  EXPECT_TRUE(driver::IsChecked(main_, kSwitch));

  PressStartKey(game, VK_SPACE);
  ASSERT_TRUE(driver::WaitUntil([&] { return Clicks(game).size() >= 2; }, 5000)) << "no click arrived";
  game.WaitForQuiet(300);
  // The start key itself still reaches the game; then A, and the click.
  EXPECT_EQ(KeysOf(game, VK_SPACE).size(), 2u);
  const auto a = KeysOf(game, 'A');
  const auto clicks = Clicks(game);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(a[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(a[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(clicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(clicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
  herotest::ExpectKeyThenDelayedClick(a[0], a[1], clicks[0]);
  // Each press runs the script once more.
  PressStartKey(game, VK_SPACE);
  ASSERT_TRUE(driver::WaitUntil([&] { return Clicks(game).size() >= 2; }, 5000));
  EXPECT_EQ(KeysOf(game, 'A').size(), 2u);
}

TEST_F(ScriptPage, AnEmptyStartLineRefusesToArm) {
  GameWindow game;
  Type(kEditor, "按键(a)"_gbk);
  Press(kSwitch);
  HWND box = driver::WaitForMessageBox("Orvane :", Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "请先编写好脚本启动热键!"_gbk);
  driver::PressOk(box);
  EXPECT_TRUE(driver::WaitUntil([&] { return !driver::IsChecked(main_, kSwitch); }, 5000));
  for (const char* name : kSetupControls) EXPECT_TRUE(driver::IsEnabledControl(main_, name)) << name;
  PressStartKey(game, VK_SPACE);
  game.WaitForQuiet(500);
  EXPECT_TRUE(KeysOf(game, 'A').empty());
}

TEST_F(ScriptPage, UncheckingDisarms) {
  GameWindow game;
  Arm("按键(a)"_gbk);
  Press(kSwitch);
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
  for (const char* name : kSetupControls) EXPECT_TRUE(driver::IsEnabledControl(main_, name)) << name;
  EXPECT_FALSE(driver::IsChecked(main_, kSwitch));
  PressStartKey(game, VK_SPACE);
  game.WaitForQuiet(500);
  EXPECT_EQ(KeysOf(game, VK_SPACE).size(), 2u);
  EXPECT_TRUE(KeysOf(game, 'A').empty());
}

// The first start since the program began: during the 200 ms wait the start
// key is armed but the command table is still empty, so a press then runs a
// script of calls that are all passed over.
TEST_F(ScriptPage, APressInsideTheArmingWaitRunsNothing) {
  GameWindow game;
  Type(kEditor, "按键(a)"_gbk);
  Press("按钮EX8"_gbk);
  ExpectText(kStartLine, "启动热键(空格键)"_gbk);
  ASSERT_TRUE(game.TakeFocus());
  game.Clear();
  PostMessageW(driver::FindControl(main_, kSwitch), BM_CLICK, 0, 0);
  Sleep(30);  // the click handled, the key registered, the wait begun
  // Down inside the wait and held past its end: the poll fires on the first
  // tick that sees it down, inside the wait, and the press is then used up;
  // had it fired only after the wait, A would arrive.
  driver::TapKey(VK_SPACE, 400);
  game.WaitForQuiet(500);
  EXPECT_TRUE(KeysOf(game, 'A').empty());
  // After the wait the same key runs the script.
  PressStartKey(game, VK_SPACE);
  EXPECT_TRUE(driver::WaitUntil([&] { return KeysOf(game, 'A').size() >= 2; }, 5000));
}

TEST_F(ScriptPage, DelayArguments) {
  GameWindow game;
  Arm("");
  struct Case {
    const char* argument;
    double waitMs;  // the wait between A's release and B's press
  } cases[] = {
      {"1.9", 51}, {"-5", 50}, {"abc", 50}, {"100ms", 150}, {"１００"_gbk, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // The editor is read afresh at every press.
    Type(kEditor, std::string("按键(a)\r\n延时("_gbk) + c.argument + ")\r\n按键(b)"_gbk);
    PressStartKey(game, VK_SPACE);
    ASSERT_TRUE(driver::WaitUntil([&] { return KeysOf(game, 'B').size() >= 1; }, 5000));
    const auto a = KeysOf(game, 'A');
    const auto b = KeysOf(game, 'B');
    ASSERT_EQ(a.size(), 2u);
    const double gap = rt::CounterMs(b[0].time - a[1].time);
    // 50 ms after the key, then the delay; generous above, since a loaded
    // machine only ever adds.
    EXPECT_GT(gap, c.waitMs - 10);
    EXPECT_LT(gap, c.waitMs + 90);
    game.WaitForQuiet(200);
  }
}

// A start key that a checked combo option uses is taken over by the script;
// unchecking the switch disarms the combos too, though their boxes stay
// checked. Needs the hero page's option handlers in the program.
TEST_F(ScriptPage, AStartKeySharedWithACheckedComboTakesItOver) {
  GameWindow game;
  const ComboOption& combo = *ComboOptionRow(1);
  const int firstKey = combo.sequence.front().value;
  const std::string checkBox(combo.checkBox);
  // The start key is named before the combo is armed: once it is, the key
  // pressed in the box plays the combo, whose keys reach the box too.
  PressKeyIn("编辑框EX2"_gbk, combo.hotkey);
  ASSERT_TRUE(herotest::CheckOption(main_, checkBox));
  ASSERT_TRUE(driver::ShowPage(main_, "自定连招"_gbk));
  PressStartKey(game, combo.hotkey);
  game.WaitForQuiet(600);
  ASSERT_FALSE(KeysOf(game, firstKey).empty()) << "the combo did not play on its key";
  Arm("按键(z)"_gbk);
  PressStartKey(game, combo.hotkey);
  ASSERT_TRUE(driver::WaitUntil([&] { return KeysOf(game, 'Z').size() >= 2; }, 5000));
  game.WaitForQuiet(600);
  EXPECT_TRUE(KeysOf(game, firstKey).empty()) << "the combo still ran";
  Press(kSwitch);
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
  PressStartKey(game, combo.hotkey);
  game.WaitForQuiet(600);
  EXPECT_TRUE(KeysOf(game, 'Z').empty());
  EXPECT_TRUE(KeysOf(game, firstKey).empty());
  EXPECT_TRUE(driver::IsChecked(main_, checkBox));
}

// Scripts that are too big or make no sense run what they can or are
// passed over: no crash, no hang past the interpreter's bound, no message.
TEST_F(ScriptPage, HugeAndHostileScripts) {
  GameWindow game;
  std::string lines;
  for (int i = 0; i < 99'999; ++i) lines += i % 2 ? "延时(0)\r\n"_gbk : "说明(第"_gbk + std::to_string(i) + "行)\r\n"_gbk;
  const std::string hostile = std::string(1 << 20, 'x') + "\r\n" +              // a 1 MB line without "("
                              std::string(100'000, '(') + "按键(c)\r\n"_gbk +       // brackets never closed
                              "按键(("_gbk + std::string(1 << 20, ')') + "\r\n" +   // a 1 MB line of ")"
                              "\x81\xFF\x80\xFE(\xA1)\x81\r\n" +                // not GBK
                              "按键(（)"_gbk + "\r\n";                              // a full-width bracket
  struct Case {
    const char* name;
    std::string script;
    int lastKey;  // the key the script's last call presses
  } cases[] = {
      {"100,000 lines", lines + "按键(b)"_gbk, 'B'},
      {"hostile text", hostile + "按键(d)"_gbk, 'D'},
  };
  PressKeyIn("编辑框EX2"_gbk, VK_F8);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded from a file, so that its bytes reach the editor as they are.
    const std::wstring file = folder_.Path() + L"\\big" + std::to_wstring(++n) + L".lua";
    WriteBytes(file, "启动热键(F8)\r\n"_gbk + c.script);
    RunDialog("按钮EX13"_gbk, kOpenTitle, file);
    // The page answers again soon after the load: laying out a long line
    // must not hold the UI thread (30 s: only a hang fails).
    EXPECT_TRUE(SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, nullptr)) << "the window hangs";
    if (n == 1) {
      Press(kSwitch);
      ASSERT_TRUE(driver::WaitUntil([&] { return !driver::IsEnabledControl(main_, "按钮EX8"_gbk); }, 5000));
      Sleep(400);
    }
    PressStartKey(game, VK_F8);
    EXPECT_TRUE(driver::WaitUntil([&] { return !KeysOf(game, c.lastKey).empty(); }, 60000))
        << "the script's last call did not run; keys that arrived: " << [&] {
             std::string keys;
             for (const auto& e : game.KeyEvents()) keys += std::to_string(e.vk) + (e.message == WM_KEYDOWN ? "v " : "^ ");
             return keys;
           }();
    game.WaitForQuiet(300);
    EXPECT_FALSE(driver::MessageBoxShown("Orvane :", Pid()));
    EXPECT_TRUE(keldra_->Running());
  }
}

}  // namespace
