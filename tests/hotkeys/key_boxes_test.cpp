// The two key boxes on a kit window of their own, with real key presses:
// after any key the box holds that key's name alone, or nothing.
#include "script/key_boxes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/input_recorder.h"
#include "platform/runtime/runtime.h"
#include "platform/kit/kit.h"
#include "platform/gbk_literal.h"
#include "script/script_page_layout.h"

namespace {

constexpr std::string_view kStartKeyBoxName = script_page::kStartKeyBox.text;
constexpr std::string_view kSkillKeyBoxName = script_page::kSkillKeyBox.text;

bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
  const int64_t start = rt::CounterNow();
  while (!done()) {
    if (rt::CounterMs(rt::CounterNow() - start) > limitMs) return false;
    rt::DelayWithEvents(5);
  }
  return true;
}

void Press(BYTE vk) {
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  keybd_event(vk, scan, 0, 0);
  keybd_event(vk, scan, KEYEVENTF_KEYUP, 0);
}

class KeyBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::WindowSpec layout;
    layout.name = "测试窗口"_gbk;
    layout.title = "按键框"_gbk;
    layout.x = 150;
    layout.y = 120;
    layout.w = 360;
    layout.h = 200;
    layout.controls = {
        {kit::Kind::Label, "标签EX1"_gbk, 20, 20, 80, 24, "启动热键"_gbk},
        {kit::Kind::Editbox, std::string(kStartKeyBoxName), 110, 20, 150, 24, "空格键"_gbk, "", kit::kKeyCapture},
        {kit::Kind::Label, "标签EX2"_gbk, 20, 60, 80, 24, "技能热键"_gbk},
        {kit::Kind::Editbox, std::string(kSkillKeyBoxName), 110, 60, 150, 24, "Q", "", kit::kKeyCapture},
    };
    window_ = kit::CreateWindowFromSpec(layout, [](kit::Window& w) {
      BindScriptKeyBoxes(w.Get<kit::Editbox>(kStartKeyBoxName), w.Get<kit::Editbox>(kSkillKeyBoxName));
    });
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_->Handle(), SW_SHOW);
    SetForegroundWindow(window_->Handle());
    UpdateWindow(window_->Handle());
    PumpUntil([&] { return GetForegroundWindow() == window_->Handle(); }, 3000);
  }
  void TearDown() override {
    if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
    rt::DelayWithEvents(50);
  }

  kit::Editbox& Box(std::string_view name) { return window_->Get<kit::Editbox>(name); }

  bool FocusOn(kit::Editbox& box) {
    SetForegroundWindow(window_->Handle());
    SetFocus(box.Handle());
    return PumpUntil([&] { return GetFocus() == box.Handle(); }, 3000);
  }

  // Presses a key in the box and waits until the handler has written.
  std::string PressIn(kit::Editbox& box, BYTE vk) {
    int calls = 0;
    auto bound = box.onKeyDown;
    box.onKeyDown = [&](int key, int shift) {
      bound(key, shift);
      if (key == vk) ++calls;
    };
    Press(vk);
    PumpUntil([&] { return calls > 0; });
    rt::DelayWithEvents(60);  // any character the key would type has arrived by now
    box.onKeyDown = bound;
    return box.Text();
  }

  kit::Window* window_ = nullptr;
};

}  // namespace

TEST_F(KeyBoxes, PressedKeyNamesReplaceTheText) {
  kit::Editbox& skill = Box(kSkillKeyBoxName);
  ASSERT_TRUE(FocusOn(skill));
  const std::pair<BYTE, const char*> presses[] = {
      {VK_F5, "F5"}, {'Q', "Q"},           {'7', "7"}, {VK_HOME, "Home"}, {VK_END, "End"},
      {'A', "A"},    {VK_SPACE, "空格键"_gbk}, {'Z', "Z"}, {VK_LEFT, ""},     {VK_NUMPAD1, ""},
      {VK_F12, "F12"},
  };
  for (auto [vk, name] : presses) {
    EXPECT_EQ(PressIn(skill, vk), name) << "key " << int{vk};
  }
}

TEST_F(KeyBoxes, ShiftEmptiesTheStartKeyBox) {
  kit::Editbox& start = Box(kStartKeyBoxName);
  EXPECT_EQ(start.Text(), "空格键"_gbk);
  ASSERT_TRUE(FocusOn(start));
  EXPECT_EQ(PressIn(start, VK_SHIFT), "");
  EXPECT_EQ(PressIn(start, 'W'), "W");
  EXPECT_EQ(Box(kSkillKeyBoxName).Text(), "Q");  // the other box is untouched
}

TEST(KeyBoxHandlers, WriteTheBoxTheyBelongTo) {
  kit::WindowSpec layout;
  layout.name = "测试窗口2"_gbk;
  layout.title = "按键框"_gbk;
  layout.x = 150;
  layout.y = 120;
  layout.w = 300;
  layout.h = 150;
  layout.controls = {
      {kit::Kind::Editbox, std::string(kStartKeyBoxName), 10, 10, 150, 24, "空格键"_gbk, "", kit::kKeyCapture},
      {kit::Kind::Editbox, std::string(kSkillKeyBoxName), 10, 50, 150, 24, "Q", "", kit::kKeyCapture},
  };
  kit::Window* w = kit::CreateWindowFromSpec(layout, nullptr);
  ASSERT_NE(w, nullptr);
  OnStartKeyBoxKeyDown(w->Get<kit::Editbox>(kStartKeyBoxName), 113, 0);
  OnSkillKeyBoxKeyDown(w->Get<kit::Editbox>(kSkillKeyBoxName), 16, 1);
  EXPECT_EQ(w->Get<kit::Editbox>(kStartKeyBoxName).Text(), "F2");
  EXPECT_EQ(w->Get<kit::Editbox>(kSkillKeyBoxName).Text(), "");
  DestroyWindow(w->Handle());
  rt::DelayWithEvents(50);
}
