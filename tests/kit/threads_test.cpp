// States read and written from worker threads while the UI thread is busy.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/kit/kit.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

class KitThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ShowWindowFromSpec(MakeSpec({
        {Kind::Button, "替换"_gbk, 20, 60, 100, 32, "确认修改"_gbk},
        {Kind::Editbox, "编辑框EX1"_gbk, 20, 110, 300, 24, "D:\\Game\\LOL"},
        {Kind::Choicebox, "是否开启"_gbk, 20, 150, 120, 24, "是否开启"_gbk, "", kit::kChecked},
        {Kind::Listbox, "列表框EX1"_gbk, 20, 190, 100, 120},
        {Kind::Label, "标签EX5"_gbk, 150, 190, 200, 26, "滚动"_gbk},
        {Kind::Superbutton, "辅助首页"_gbk, 150, 230, 82, 56, "辅助首页"_gbk},
    }));
    ASSERT_NE(window_, nullptr);
    list_ = &window_->Get<kit::Listbox>("列表框EX1"_gbk);
    for (const char* skin : {"蓝色科技"_gbk, "冰雪世界"_gbk, "海盗世界"_gbk}) list_->InsertItem(0, skin);
    list_->SetCurrentIndex(3);
  }
  void TearDown() override { Destroy(window_); }
  kit::Window* window_ = nullptr;
  kit::Listbox* list_ = nullptr;
};

// A handler that waits for a worker without pumping: reads that needed the
// UI thread would never finish.
TEST_F(KitThreads, WorkerReadsWhileTheUiThreadIsInsideAHandler) {
  auto& button = window_->Get<kit::Button>("替换"_gbk);
  std::string text, item;
  bool checked = false;
  int index = 0, left = 0;
  DWORD waited = WAIT_FAILED;
  bool ran = false;
  button.onClick = [&] {
    ran = true;
    HANDLE worker = StartThread([&] {
      text = window_->Get<kit::Editbox>("编辑框EX1"_gbk).Text();
      checked = window_->Get<kit::Choicebox>("是否开启"_gbk).Checked();
      index = list_->CurrentIndex();
      item = list_->ItemText(index);
      left = window_->Get<kit::Label>("标签EX5"_gbk).Left();
    });
    waited = WaitForSingleObject(worker, 20000);
    CloseHandle(worker);
  };
  ClickOn(button.Handle());
  ASSERT_TRUE(PumpUntil([&] { return ran; }));
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(text, "D:\\Game\\LOL");
  EXPECT_TRUE(checked);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(item, "海盗世界"_gbk);
  EXPECT_EQ(left, 150);
}

// Writes from a worker do not wait for the UI thread, read back at once, and
// show once the UI thread runs its loop, raising no event.
TEST_F(KitThreads, WorkerWritesAreCarriedOutOnTheUiThread) {
  auto& edit = window_->Get<kit::Editbox>("编辑框EX1"_gbk);
  auto& check = window_->Get<kit::Choicebox>("是否开启"_gbk);
  auto& label = window_->Get<kit::Label>("标签EX5"_gbk);
  auto& button = window_->Get<kit::Superbutton>("辅助首页"_gbk);
  int events = 0;
  check.onClick = [&] { ++events; };
  list_->onItemChosen = [&] { ++events; };
  edit.onKeyDown = [&](int, int) { ++events; };

  std::atomic<bool> readBack{false};
  HANDLE worker = StartThread([&] {
    edit.SetText("C:\\游戏"_gbk);
    edit.InsertText(-1, "\\LOL");
    check.SetChecked(false);
    list_->InsertItem(1, "纯黄金色"_gbk);
    list_->SetCurrentIndex(1);
    label.SetLeft(-20);
    label.SetText("改了"_gbk);
    label.SetVisible(false);
    button.SetSelectedLook(true);
    readBack = edit.Text() == "C:\\游戏\\LOL"_gbk && !check.Checked() && list_->CurrentIndex() == 1 &&
               list_->Count() == 4 && label.Left() == -20 && !label.Visible() && button.SelectedLook();
  });
  // The UI thread is busy meanwhile: the worker must finish on its own.
  EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_TRUE(readBack);

  PumpFor(200);
  EXPECT_EQ(TextOf(edit.Handle()), L"C:\\游戏\\LOL");
  EXPECT_EQ(SendMessageW(check.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(list_->Handle(), LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageW(list_->Handle(), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(TextOf(label.Handle()), L"改了");
  EXPECT_FALSE(IsWindowVisible(label.Handle()));
  RECT rc;
  GetWindowRect(label.Handle(), &rc);
  MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, -20);
  EXPECT_EQ(events, 0);
}

}  // namespace
