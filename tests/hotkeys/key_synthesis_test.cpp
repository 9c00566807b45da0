// Key presses and clicks as the system receives them, recorded by low-level
// hooks and a window that catches the clicks.
#include "keys/key_synthesis.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>

#include "tests/support/input_recorder.h"

namespace {

constexpr DWORD kUpAndExtended = LLKHF_UP | LLKHF_EXTENDED;

class KeySynthesis : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The first injection of a process is slow; keep it out of the timings.
    keybd_event(VK_F24, 0, 0, 0);
    keybd_event(VK_F24, 0, KEYEVENTF_KEYUP, 0);
  }
  InputRecorder recorder_;
};

// The flags a recorded event shows for keybd_event's flags 0, 1, 2, 3.
DWORD Flags(const KeyRecord& k) { return k.flags & kUpAndExtended; }

}  // namespace

TEST_F(KeySynthesis, PressKeyHoldsAndWaitsFiftyMilliseconds) {
  const int64_t start = rt::CounterNow();
  PressKey('Q');
  const int64_t end = rt::CounterNow();
  ASSERT_TRUE(recorder_.WaitForKeys(2));
  const auto keys = recorder_.Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(keys[0].vk, static_cast<DWORD>('Q'));
  EXPECT_EQ(keys[0].scan, MapVirtualKeyA('Q', MAPVK_VK_TO_VSC));
  EXPECT_EQ(Flags(keys[0]), 0u);
  EXPECT_TRUE(keys[0].flags & LLKHF_INJECTED);
  EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(keys[1].vk, static_cast<DWORD>('Q'));
  EXPECT_EQ(Flags(keys[1]), static_cast<DWORD>(LLKHF_UP));
  EXPECT_EQ(keys[1].extra, 0u);
  EXPECT_GE(rt::CounterMs(keys[1].seen - keys[0].seen), 40.0);  // the hold
  EXPECT_GE(rt::CounterMs(end - keys[1].seen), 40.0);           // the gap after it
  EXPECT_LT(rt::CounterMs(end - start), 1000.0);
}

// The extended flag: derived from the key when omitted (F1 makes no
// character), taken as given otherwise.
TEST_F(KeySynthesis, ExtendedFlag) {
  struct Case {
    const char* what;
    int vk;
    std::optional<int> extended;
    DWORD down;  // recorded flags of the down event
  };
  const Case cases[] = {
      {"F1, omitted", VK_F1, std::nullopt, LLKHF_EXTENDED},
      {"F1, given as 0", VK_F1, 0, 0},
      {"Q, omitted", 'Q', std::nullopt, 0},
      {"Q, given as 5", 'Q', 5, LLKHF_EXTENDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool viaSendInput : {false, true}) {
      SCOPED_TRACE(viaSendInput ? "SendKeyPress" : "PressKey");
      recorder_.Clear();
      if (viaSendInput)
        SendKeyPress(c.vk, -1, c.extended);
      else
        PressKey(c.vk, -1, c.extended);
      ASSERT_TRUE(recorder_.WaitForKeys(2));
      const auto keys = recorder_.Keys();
      ASSERT_EQ(keys.size(), 2u);
      EXPECT_EQ(Flags(keys[0]), c.down);
      EXPECT_EQ(Flags(keys[1]), c.down | LLKHF_UP);
    }
  }
}

TEST_F(KeySynthesis, PressModes) {
  // Waits are told apart from the cost of delivering events by a default
  // press (two events and 100 ms of waits) timed in the same run: under
  // load one event alone has been seen to take more than 45 ms.
  struct Case {
    int mode;
    std::vector<UINT> events;
    double minMs;        // time the call took at least
    double waitsBelowMs;  // it took at least this much less than a default press
  };
  const Case cases[] = {
      {3, {WM_KEYDOWN}, 0, 50},            // down only, no wait
      {4, {WM_KEYUP}, 0, 50},              // up only (lets go of the key above)
      {20, {WM_KEYDOWN, WM_KEYUP}, 35, 30},  // two 20 ms waits, not two of 50
      {-5, {WM_KEYDOWN, WM_KEYUP}, 0, 50},  // back to back
  };
  const auto timePress = [](int mode) {
    const int64_t start = rt::CounterNow();
    PressKey('W', mode);
    return rt::CounterMs(rt::CounterNow() - start);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const double reference = timePress(0);
    ASSERT_TRUE(recorder_.WaitForKeys(2));
    Sleep(30);
    recorder_.Clear();
    const double took = timePress(c.mode);
    ASSERT_TRUE(recorder_.WaitForKeys(c.events.size()));
    Sleep(30);
    const auto keys = recorder_.Keys();
    ASSERT_EQ(keys.size(), c.events.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].message, c.events[i]);
      EXPECT_EQ(keys[i].vk, static_cast<DWORD>('W'));
    }
    EXPECT_GE(reference, 100.0);
    EXPECT_GE(took, c.minMs);
    EXPECT_LT(took, reference - c.waitsBelowMs) << "reference " << reference;
    if (c.mode == 20) {
      EXPECT_GE(rt::CounterMs(keys[1].seen - keys[0].seen), 15.0);
    }
  }
}

TEST_F(KeySynthesis, SendKeyPressOfTheSpaceBar) {
  SendKeyPress(VK_SPACE);
  ASSERT_TRUE(recorder_.WaitForKeys(2));
  const auto keys = recorder_.Keys();
  ASSERT_EQ(keys.size(), 2u);
  for (const KeyRecord& k : keys) {
    EXPECT_EQ(k.vk, static_cast<DWORD>(VK_SPACE));
    EXPECT_EQ(k.scan, keys[0].scan);
    EXPECT_EQ(k.extra, 0u);
  }
  EXPECT_EQ(keys[0].scan, MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC));
  EXPECT_EQ(Flags(keys[0]), 0u);
  EXPECT_EQ(Flags(keys[1]), static_cast<DWORD>(LLKHF_UP));
  // The records carry the tick count read before each send.
  const DWORD apart = keys[1].time - keys[0].time;
  EXPECT_GE(apart, 30u);
  EXPECT_LT(apart, 1000u);
  EXPECT_GE(rt::CounterMs(keys[1].seen - keys[0].seen), 40.0);
}

TEST_F(KeySynthesis, CharactersOfKeys) {
  const std::pair<int, int> cases[] = {{'Q', 'q'}, {'A', 'a'}, {'1', '1'}, {VK_SPACE, ' '}, {VK_F1, 0}, {VK_SHIFT, 0}};
  for (auto [vk, ch] : cases) {
    EXPECT_EQ(VirtualKeyToChar(vk), ch) << vk;
    EXPECT_EQ(IsExtendedKey(vk), ch == 0) << vk;
  }
}

namespace {

struct ClickCase {
  const char* what;
  std::optional<int> x, y;
  int kind;
  std::vector<UINT> events;  // as the hook sees them
  POINT at;                  // where they land
};

}  // namespace

TEST_F(KeySynthesis, ClickMouse) {
  const POINT cursor{150, 150};
  const ClickCase cases[] = {
      {"at the cursor", std::nullopt, std::nullopt, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP}, cursor},
      {"at 100, 200", 100, 200, 1, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {100, 200}},
      {"x alone", 100, std::nullopt, 1, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {100, 0}},
      {"y alone", std::nullopt, 120, 1, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {0, 120}},
      {"right click", 60, 70, 2, {WM_RBUTTONDOWN, WM_RBUTTONUP}, {60, 70}},
      {"left button left down", 80, 90, 3, {WM_LBUTTONDOWN}, {80, 90}},
      {"kind 5", 100, 200, 5, {}, {}},
      {"kind -1", std::nullopt, std::nullopt, -1, {}, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetCursorPos(cursor.x, cursor.y);
    Sleep(20);
    recorder_.Clear();
    ClickMouse(c.x, c.y, c.kind);
    // The cursor is back where it was (or never moved).
    const POINT after = GetCursorPoint();
    EXPECT_EQ(after.x, cursor.x);
    EXPECT_EQ(after.y, cursor.y);
    if (c.events.empty()) {
      Sleep(150);
      EXPECT_TRUE(recorder_.Mice().empty());
      continue;
    }
    ASSERT_TRUE(recorder_.WaitForMice(c.events.size()));
    ASSERT_TRUE(recorder_.WaitForClicks(c.events.size()));
    const auto mice = recorder_.Mice();
    const auto clicks = recorder_.Clicks();
    ASSERT_EQ(mice.size(), c.events.size());
    for (size_t i = 0; i < mice.size(); ++i) {
      EXPECT_EQ(mice[i].message, c.events[i]);
      EXPECT_TRUE(mice[i].injected);
      EXPECT_EQ(clicks[i].message, c.events[i]);
      EXPECT_EQ(clicks[i].screen.x, c.at.x);
      EXPECT_EQ(clicks[i].screen.y, c.at.y);
    }
    if (c.kind == LeftDown) {
      EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);  // still held
      mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      recorder_.WaitForMice(2);
    }
  }
}

TEST_F(KeySynthesis, MoveCursorTo) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND window = CreateWindowExW(0, L"STATIC", L"target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 230, 170, 300,
                                200, nullptr, nullptr, instance, nullptr);
  ASSERT_NE(window, nullptr);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  MoveCursorTo(window, 10, 10);
  POINT p = GetCursorPoint();
  EXPECT_EQ(p.x, origin.x + 10);
  EXPECT_EQ(p.y, origin.y + 10);
  MoveCursorTo(37, 41);
  p = GetCursorPoint();
  EXPECT_EQ(p.x, 37);
  EXPECT_EQ(p.y, 41);
  MoveCursorTo(nullptr, 55, 66);
  p = GetCursorPoint();
  EXPECT_EQ(p.x, 55);
  EXPECT_EQ(p.y, 66);
  DestroyWindow(window);
}
