// The player's own actions: real clicks and key presses on kit controls.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

class KitInput : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ShowWindowFromSpec(MakeSpec({
        {Kind::Choicebox, "是否开启"_gbk, 20, 60, 120, 24, "是否开启"_gbk},
        {Kind::Listbox, "列表框EX2"_gbk, 20, 100, 120, 150},
        {Kind::Superbutton, "界面美化"_gbk, 160, 60, 82, 56, "界面美化"_gbk},
        {Kind::Button, "按钮EX8"_gbk, 160, 130, 80, 26, "加入代码"_gbk},
        {Kind::Editbox, "编辑框EX4"_gbk, 260, 60, 150, 24, "100"},
        {Kind::Editbox, "编辑框EX2"_gbk, 260, 100, 150, 24, "空格键"_gbk, "", kit::kKeyCapture},
    }));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { Destroy(window_); }
  kit::Window* window_ = nullptr;
};

TEST_F(KitInput, ClickOnCheckBoxTogglesItBeforeOnClick) {
  auto& check = window_->Get<kit::Choicebox>("是否开启"_gbk);
  std::vector<bool> seen;
  check.onClick = [&] { seen.push_back(check.Checked()); };
  ClickOn(check.Handle());
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(check.Checked());
  PumpFor(400);  // not a double click
  ClickOn(check.Handle());
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
  EXPECT_FALSE(seen[1]);
  EXPECT_FALSE(check.Checked());
}

TEST_F(KitInput, ChoosingListItemsByMouseAndKeyboard) {
  auto& list = window_->Get<kit::Listbox>("列表框EX2"_gbk);
  for (const char* hero : {"盲僧"_gbk, "放逐之刃"_gbk, "流浪法师"_gbk, "影流之主"_gbk}) list.InsertItem(0, hero);
  std::vector<int> seen;
  list.onItemChosen = [&] { seen.push_back(list.CurrentIndex()); };

  RECT item;
  SendMessageW(list.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list.Handle(), &centre);
  ClickAt(centre);
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen.back(), 2);
  EXPECT_EQ(list.CurrentIndex(), 2);

  ASSERT_TRUE(Focus(window_->Handle(), list.Handle()));
  size_t before = seen.size();
  PressKey(VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return seen.size() > before; }));
  EXPECT_EQ(seen.back(), 3);
  EXPECT_EQ(list.ItemText(list.CurrentIndex()), "流浪法师"_gbk);
}

TEST_F(KitInput, ClicksOnButtons) {
  int super = 0, plain = 0;
  window_->Get<kit::Superbutton>("界面美化"_gbk).onClick = [&] { ++super; };
  window_->Get<kit::Button>("按钮EX8"_gbk).onClick = [&] { ++plain; };
  ClickOn(window_->Get<kit::Superbutton>("界面美化"_gbk).Handle());
  ASSERT_TRUE(PumpUntil([&] { return super == 1; }));
  ClickOn(window_->Get<kit::Button>("按钮EX8"_gbk).Handle());
  ASSERT_TRUE(PumpUntil([&] { return plain == 1; }));
  EXPECT_EQ(super, 1);

  // Two quick clicks are two clicks, though Windows calls the second a
  // double click.
  ClickOn(window_->Get<kit::Superbutton>("界面美化"_gbk).Handle());
  ClickOn(window_->Get<kit::Superbutton>("界面美化"_gbk).Handle());
  EXPECT_TRUE(PumpUntil([&] { return super == 3; }));
  PumpFor(200);
  EXPECT_EQ(super, 3);

  // A disabled button takes no click.
  window_->Get<kit::Button>("按钮EX8"_gbk).SetDisabled(true);
  PumpFor(400);
  ClickOn(window_->Get<kit::Button>("按钮EX8"_gbk).Handle());
  PumpFor(300);
  EXPECT_EQ(plain, 1);
}

// The owner-drawn button's window is the kit's own, and clicks as a system
// button does: when the left button is let go over it, showing pressed while
// held there; not when let go elsewhere; on the space bar while it has the
// focus, and on BM_CLICK; and not at all while disabled.
TEST_F(KitInput, TheOwnerDrawnButtonClicksAsASystemButtonDoes) {
  auto& button = window_->Get<kit::Superbutton>("界面美化"_gbk);
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  HWND h = button.Handle();
  const POINT centre = CentreOf(h);
  const COLORREF up = PixelAt(h, 20, 10);
  MouseAt(centre, MOUSEEVENTF_LEFTDOWN);
  const COLORREF held = PixelAt(h, 20, 10);
  MouseAt(POINT{centre.x, centre.y + 120}, 0);  // dragged off it: no longer pressed
  const COLORREF draggedOff = PixelAt(h, 20, 10);
  MouseAt(POINT{centre.x, centre.y + 120}, MOUSEEVENTF_LEFTUP);
  PumpFor(200);
  EXPECT_NE(held, up);
  EXPECT_EQ(draggedOff, up);
  EXPECT_EQ(clicks, 0);

  ASSERT_TRUE(Focus(window_->Handle(), h));
  PressKey(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));
  SendMessageW(h, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(PixelAt(h, 20, 10), up);

  button.SetDisabled(true);
  SendMessageW(h, BM_CLICK, 0, 0);
  ClickOn(h);
  PressKey(VK_SPACE);
  PumpFor(300);
  EXPECT_EQ(clicks, 2);
}

TEST_F(KitInput, KeyDownGivesVirtualKeyAndShiftState) {
  auto& edit = window_->Get<kit::Editbox>("编辑框EX4"_gbk);
  std::vector<std::pair<int, int>> keys;
  edit.onKeyDown = [&](int vk, int shift) { keys.emplace_back(vk, shift); };
  edit.SetText("");
  ASSERT_TRUE(Focus(window_->Handle(), edit.Handle()));

  PressKey('A');
  PressKeyWith(VK_SHIFT, 'B');
  PressKeyWith(VK_CONTROL, VK_HOME);
  ASSERT_TRUE(PumpUntil([&] { return keys.size() >= 5; }));
  const std::vector<std::pair<int, int>> expected = {
      {'A', 0}, {VK_SHIFT, 1}, {'B', 1}, {VK_CONTROL, 2}, {VK_HOME, 2}};
  EXPECT_EQ(keys, expected);
  // Without kKeyCapture the box still takes the typed characters.
  EXPECT_EQ(edit.Text(), "aB");
  EXPECT_EQ(TextOf(edit.Handle()), L"aB");
}

TEST_F(KitInput, KeyCaptureBoxHoldsOnlyWhatItsHandlerWrote) {
  auto& box = window_->Get<kit::Editbox>("编辑框EX2"_gbk);
  box.onKeyDown = [&](int vk, int) {
    box.SetText("");
    if (vk >= 'A' && vk <= 'Z') box.SetText(std::string(1, static_cast<char>(vk)));
    if (vk == VK_F5) box.SetText("F5");
    if (vk == VK_SPACE) box.SetText("空格键"_gbk);
  };
  ASSERT_TRUE(Focus(window_->Handle(), box.Handle()));
  struct Case {
    WORD vk;
    const char* text;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {'Q', "Q", L"Q"},   {VK_F5, "F5", L"F5"},     {VK_SPACE, "空格键"_gbk, L"空格键"},
      {VK_SHIFT, "", L""}, {'W', "W", L"W"},         {VK_BACK, "", L""},
      {'E', "E", L"E"},   {VK_DELETE, "", L""},
  };
  for (const auto& c : cases) {
    PressKey(c.vk);
    PumpFor(50);
    EXPECT_EQ(box.Text(), c.text) << c.vk;
    EXPECT_EQ(TextOf(box.Handle()), c.shown) << c.vk;
  }
}

TEST_F(KitInput, TypedTextIsReadBack) {
  auto& edit = window_->Get<kit::Editbox>("编辑框EX4"_gbk);
  int events = 0;
  edit.onKeyDown = [&](int, int) { ++events; };
  ASSERT_TRUE(Focus(window_->Handle(), edit.Handle()));
  SendMessageW(edit.Handle(), EM_SETSEL, 3, 3);  // after "100"
  PressKey('5');
  PressKey(VK_BACK);
  PressKey('7');
  EXPECT_EQ(edit.Text(), "1007");
  EXPECT_EQ(events, 3);
}

TEST_F(KitInput, TitleStripCloseMinimizeAndDrag) {
  HWND hwnd = window_->Handle();
  RECT rc;
  GetWindowRect(hwnd, &rc);
  int asked = 0;
  bool allow = false;
  window_->onCanClose = [&] {
    ++asked;
    return allow;
  };

  // The close button asks, and a "no" keeps the window.
  ClickAt(POINT{rc.right - 23, rc.top + 18});
  ASSERT_TRUE(PumpUntil([&] { return asked == 1; }));
  PumpFor(100);
  EXPECT_TRUE(window_->Alive());

  // Dragging the strip moves the window. Windows runs its own loop while
  // a window is dragged, so the hand moves on another thread.
  POINT from{rc.left + 150, rc.top + 18};
  HANDLE hand = StartThread([from] {
    auto send = [](POINT p, DWORD flags) {
      int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dx = p.x * 65535 / (cx - 1);
      in.mi.dy = p.y * 65535 / (cy - 1);
      in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
      SendInput(1, &in, sizeof(INPUT));
      Sleep(40);
    };
    SetCursorPos(from.x, from.y);
    send(from, 0);
    send(from, MOUSEEVENTF_LEFTDOWN);
    POINT at = from;
    for (int step = 1; step <= 10; ++step) {
      at = POINT{from.x + 4 * step, from.y + 3 * step};
      send(at, 0);
    }
    send(at, MOUSEEVENTF_LEFTUP);
  });
  PumpUntil([&] { return WaitForSingleObject(hand, 0) == WAIT_OBJECT_0; }, 20000);
  CloseHandle(hand);
  PumpFor(200);
  RECT moved;
  GetWindowRect(hwnd, &moved);
  EXPECT_NE(moved.left, rc.left);
  EXPECT_GT(moved.left, rc.left);
  EXPECT_GT(moved.top, rc.top);

  // The minimize button.
  ClickAt(POINT{moved.right - 59, moved.top + 18});
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(hwnd) != FALSE; }));
  ShowWindow(hwnd, SW_RESTORE);
  PumpFor(200);

  // Alt+F4 asks too; a "yes" lets the window go.
  allow = true;
  ASSERT_TRUE(Focus(hwnd, hwnd));
  PressKeyWith(VK_MENU, VK_F4);
  EXPECT_TRUE(PumpUntil([&] { return !window_->Alive(); }));
  EXPECT_EQ(asked, 2);
}

}  // namespace
