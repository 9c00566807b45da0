// Controls made from a layout: states written from code, read back, and what
// the Win32 controls show.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

std::vector<ControlSpec> EveryKind() {
  return {
      {Kind::Shapeframe, "外形框_测试"_gbk, 20, 50, 300, 200},
      {Kind::Label, "标签EX1"_gbk, 10, 10, 200, 26, "标签文字"_gbk, "外形框_测试"_gbk},
      {Kind::Choicebox, "选择框EX1"_gbk, 10, 40, 120, 24, "是否开启"_gbk, "外形框_测试"_gbk},
      {Kind::Listbox, "列表框EX1"_gbk, 10, 70, 120, 110, "", "外形框_测试"_gbk},
      {Kind::Editbox, "编辑框EX1"_gbk, 340, 60, 160, 24, "初始"_gbk},
      {Kind::Editbox, "编辑框EX2"_gbk, 340, 100, 160, 80, "", "", kit::kMultiline},
      {Kind::Superbutton, "辅助首页"_gbk, 340, 200, 82, 56, "辅助首页"_gbk, "", kit::kSelected},
      {Kind::Button, "按钮EX1"_gbk, 340, 270, 80, 26, "自动搜索"_gbk},
      {Kind::Progressbar, "进度条EX1"_gbk, 20, 300, 300, 9},
      {Kind::Picture, "图片框EX1"_gbk, 20, 320, 60, 40},
      {Kind::Timer, "时钟1"_gbk},
      {Kind::ZipControl, "ZIP压缩1"_gbk},
  };
}

class KitControls : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ShowWindowFromSpec(MakeSpec(EveryKind()));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { Destroy(window_); }
  kit::Window* window_ = nullptr;
};

TEST_F(KitControls, WritesFromCodeShowAtOnceAndRaiseNoEvent) {
  auto& check = window_->Get<kit::Choicebox>("选择框EX1"_gbk);
  auto& list = window_->Get<kit::Listbox>("列表框EX1"_gbk);
  auto& edit = window_->Get<kit::Editbox>("编辑框EX1"_gbk);
  auto& button = window_->Get<kit::Superbutton>("辅助首页"_gbk);
  int events = 0;
  check.onClick = [&] { ++events; };
  list.onItemChosen = [&] { ++events; };
  edit.onKeyDown = [&](int, int) { ++events; };
  button.onClick = [&] { ++events; };
  list.InsertItem(0, "一"_gbk);
  list.InsertItem(0, "二"_gbk);
  list.InsertItem(0, "三"_gbk);

  check.SetChecked(true);
  list.SetCurrentIndex(2);
  edit.SetText("新的文字"_gbk);
  button.SetSelectedLook(false);
  PumpFor(100);

  EXPECT_EQ(events, 0);
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(SendMessageW(check.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(list.CurrentIndex(), 2);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(edit.Text(), "新的文字"_gbk);
  EXPECT_EQ(TextOf(edit.Handle()), L"新的文字");
  EXPECT_FALSE(button.SelectedLook());

  list.SetCurrentIndex(0);
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCURSEL, 0, 0), LB_ERR);
  list.SetCurrentIndex(9);  // outside the list: no choice
  EXPECT_EQ(list.CurrentIndex(), 0);
}

TEST_F(KitControls, ListBoxInsertItemIndexRules) {
  auto& list = window_->Get<kit::Listbox>("列表框EX1"_gbk);
  struct Case {
    int index;
    const char* text;
    int used;
  };
  // Start: empty. Each row inserts and says where the item went.
  const Case cases[] = {
      {1, "A", 1},   // first item
      {-5, "B", 2},  // below 1: appends
      {0, "C", 3},   // 0: appends
      {1, "D", 1},   // before the first
      {3, "E", 3},   // in the middle
      {6, "F", 6},   // count + 1: the end
      {99, "G", 7},  // above count + 1: appends
  };
  for (const auto& c : cases) EXPECT_EQ(list.InsertItem(c.index, c.text), c.used) << c.text;
  const char* expected[] = {"D", "A", "E", "B", "C", "F", "G"};
  ASSERT_EQ(list.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(list.ItemText(i + 1), expected[i]);
    wchar_t shown[16] = {};
    SendMessageW(list.Handle(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(std::wstring(shown), std::wstring(1, static_cast<wchar_t>(expected[i][0])));
  }
  EXPECT_EQ(list.ItemText(0), "");
  EXPECT_EQ(list.ItemText(8), "");

  // The chosen item stays chosen when an item goes in before it.
  list.SetCurrentIndex(3);  // "E"
  list.InsertItem(1, "H");
  EXPECT_EQ(list.CurrentIndex(), 4);
  EXPECT_EQ(list.ItemText(list.CurrentIndex()), "E");
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCURSEL, 0, 0), 3);
}

TEST_F(KitControls, EditBoxInsertText) {
  auto& edit = window_->Get<kit::Editbox>("编辑框EX2"_gbk);
  edit.SetText("");
  edit.InsertText(-1, "按键(Q)\r\n"_gbk);
  edit.InsertText(-1, "延时(100)\r\n"_gbk);
  EXPECT_EQ(edit.Text(), "按键(Q)\r\n延时(100)\r\n"_gbk);
  EXPECT_EQ(TextOf(edit.Handle()), L"按键(Q)\r\n延时(100)\r\n");
  edit.InsertText(0, "X");
  edit.InsertText(1000, "Y");  // beyond the end appends
  EXPECT_EQ(edit.Text(), "X按键(Q)\r\n延时(100)\r\nY"_gbk);
}

TEST_F(KitControls, LabelLeftMovesItInsideItsFrame) {
  auto& label = window_->Get<kit::Label>("标签EX1"_gbk);
  auto& frame = window_->Get<kit::Shapeframe>("外形框_测试"_gbk);
  ASSERT_EQ(GetParent(label.Handle()), frame.Handle());  // so the frame clips it
  EXPECT_EQ(label.Left(), 10);
  label.SetLeft(-150);  // partly outside the frame's left edge
  EXPECT_EQ(label.Left(), -150);
  RECT rc;
  GetWindowRect(label.Handle(), &rc);
  MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, -150);
  EXPECT_EQ(rc.top, 10);
  EXPECT_EQ(rc.right - rc.left, 200);
  label.SetLeft(label.Left() - 1);
  EXPECT_EQ(label.Left(), -151);
}

TEST_F(KitControls, ChineseTextsReachTheWindowsAsWritten) {
  auto& label = window_->Get<kit::Label>("标签EX1"_gbk);
  label.SetText("欢迎使用Keldra\r\n\r\n版本每次更新都会发布在博客"_gbk);
  EXPECT_EQ(TextOf(label.Handle()), L"欢迎使用Keldra\r\n\r\n版本每次更新都会发布在博客");
  EXPECT_EQ(label.Text(), "欢迎使用Keldra\r\n\r\n版本每次更新都会发布在博客"_gbk);
  EXPECT_EQ(TextOf(window_->Handle()), L"测试窗口");
  EXPECT_EQ(window_->Title(), "测试窗口"_gbk);
  EXPECT_EQ(TextOf(window_->Get<kit::Button>("按钮EX1"_gbk).Handle()), L"自动搜索");
  EXPECT_EQ(TextOf(window_->Get<kit::Choicebox>("选择框EX1"_gbk).Handle()), L"是否开启");
}

TEST_F(KitControls, VisibleDisabledAndProgress) {
  auto& edit = window_->Get<kit::Editbox>("编辑框EX1"_gbk);
  auto& bar = window_->Get<kit::Progressbar>("进度条EX1"_gbk);
  auto& timer = window_->Get<kit::Timer>("时钟1"_gbk);
  edit.SetVisible(false);
  edit.SetDisabled(true);
  EXPECT_FALSE(edit.Visible());
  EXPECT_FALSE(IsWindowVisible(edit.Handle()));
  EXPECT_TRUE(edit.Disabled());
  EXPECT_FALSE(IsWindowEnabled(edit.Handle()));
  edit.SetVisible(true);
  edit.SetDisabled(false);
  EXPECT_TRUE(IsWindowVisible(edit.Handle()));
  EXPECT_TRUE(IsWindowEnabled(edit.Handle()));

  // A non-visual control keeps the state.
  timer.SetVisible(false);
  EXPECT_FALSE(timer.Visible());
  EXPECT_EQ(timer.Handle(), nullptr);

  const int cases[][2] = {{50, 50}, {-3, 0}, {100, 100}, {250, 100}};
  for (const auto& c : cases) {
    bar.SetPosition(c[0]);
    EXPECT_EQ(bar.Position(), c[1]);
    EXPECT_EQ(SendMessageW(bar.Handle(), PBM_GETPOS, 0, 0), c[1]);
  }
}

TEST_F(KitControls, SelectedLookLooksDifferent) {
  auto& button = window_->Get<kit::Superbutton>("辅助首页"_gbk);
  EXPECT_TRUE(button.SelectedLook());  // from the layout
  HWND hwnd = button.Handle();
  UpdateWindow(hwnd);
  PumpFor(100);
  COLORREF selected = PixelAt(hwnd, 8, 28);
  button.SetSelectedLook(false);
  EXPECT_FALSE(button.SelectedLook());
  UpdateWindow(hwnd);
  PumpFor(100);
  COLORREF plain = PixelAt(hwnd, 8, 28);
  EXPECT_NE(selected, plain);
  button.SetSelectedLook(true);
  UpdateWindow(hwnd);
  PumpFor(100);
  EXPECT_EQ(PixelAt(hwnd, 8, 28), selected);
}

// Other processes cannot see a drawn look; the window property tells them,
// and it follows every write, a worker thread's (posted) included.
TEST_F(KitControls, SelectedLookIsMarkedOnTheWindow) {
  auto& button = window_->Get<kit::Superbutton>("辅助首页"_gbk);
  HWND hwnd = button.Handle();
  auto marked = [hwnd] { return GetPropW(hwnd, kit::kSelectedLookProperty) != nullptr; };
  EXPECT_TRUE(marked());  // from the layout, at creation
  button.SetSelectedLook(false);
  EXPECT_FALSE(marked());
  button.SetSelectedLook(false);  // writing the same look again keeps it
  EXPECT_FALSE(marked());
  HANDLE worker = StartThread([&button] { button.SetSelectedLook(true); });
  WaitForSingleObject(worker, 5000);
  CloseHandle(worker);
  EXPECT_TRUE(PumpUntil(marked));
  worker = StartThread([&button] { button.SetSelectedLook(false); });
  WaitForSingleObject(worker, 5000);
  CloseHandle(worker);
  EXPECT_TRUE(PumpUntil([&] { return !marked(); }));
}

TEST_F(KitControls, WindowFrameAndZOrder) {
  HWND hwnd = window_->Handle();
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(window.left, 120);
  EXPECT_EQ(window.top, 90);
  EXPECT_EQ(client.right, 520);  // the outer size is all client area
  EXPECT_EQ(client.bottom, 400);
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(FindWindowW(nullptr, L"测试窗口"), hwnd);

  // The frame lies behind the controls beside it.
  HWND frame = window_->Get<kit::Shapeframe>("外形框_测试"_gbk).Handle();
  EXPECT_EQ(GetWindow(hwnd, GW_CHILD) == frame, false);
  EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), nullptr);
}

TEST(KitLayout, LaterControlsLieAboveEarlierOnes) {
  kit::Window* window = ShowWindowFromSpec(MakeSpec({
      {Kind::Label, "标签EX1"_gbk, 20, 60, 120, 40, "下面"_gbk},
      {Kind::Button, "按钮EX1"_gbk, 80, 70, 120, 40, "上面"_gbk},
      {Kind::Shapeframe, "外形框_后"_gbk, 10, 50, 300, 100},
  }));
  ASSERT_NE(window, nullptr);
  // The topmost child at a point, by z-order alone.
  auto topAt = [&](int x, int y) { return ChildWindowFromPointEx(window->Handle(), POINT{x, y}, CWP_SKIPINVISIBLE); };
  EXPECT_EQ(topAt(100, 85), window->Get<kit::Button>("按钮EX1"_gbk).Handle());
  EXPECT_EQ(topAt(30, 70), window->Get<kit::Label>("标签EX1"_gbk).Handle());
  EXPECT_EQ(topAt(250, 70), window->Get<kit::Shapeframe>("外形框_后"_gbk).Handle());
  Destroy(window);
}

TEST(KitLayout, ControlInUnknownFrameFailsTheWindow) {
  auto layout = MakeSpec({{Kind::Label, "标签EX1"_gbk, 10, 10, 50, 20, "x", "外形框_没有"_gbk}});
  int created = 0;
  EXPECT_EQ(kit::CreateWindowFromSpec(layout, [&](kit::Window&) { ++created; }), nullptr);
  EXPECT_EQ(created, 0);
}

TEST(KitLayout, FramesNestAndPictureFromLayout) {
  auto gif = MakeAnimatedGif(2, 5);
  std::vector<ControlSpec> controls = {
      {Kind::Label, "标签EX2"_gbk, 5, 5, 80, 20, "内"_gbk, "外形框_内"_gbk},
      {Kind::Shapeframe, "外形框_内"_gbk, 10, 10, 150, 100, "", "外形框_外"_gbk},
      {Kind::Shapeframe, "外形框_外"_gbk, 20, 50, 300, 200},
  };
  ControlSpec picture{Kind::Picture, "图片框EX4"_gbk, 200, 60, 40, 40};
  picture.picture = gif;
  controls.push_back(picture);
  kit::Window* window = ShowWindowFromSpec(MakeSpec(controls));
  ASSERT_NE(window, nullptr);
  HWND inner = window->Get<kit::Shapeframe>("外形框_内"_gbk).Handle();
  EXPECT_EQ(GetParent(window->Get<kit::Label>("标签EX2"_gbk).Handle()), inner);
  EXPECT_EQ(GetParent(inner), window->Get<kit::Shapeframe>("外形框_外"_gbk).Handle());
  auto& pic = window->Get<kit::Picture>("图片框EX4"_gbk);
  EXPECT_EQ(pic.FrameCount(), 2);
  EXPECT_EQ(pic.PictureBytes(), gif);
  Destroy(window);
}

}  // namespace
