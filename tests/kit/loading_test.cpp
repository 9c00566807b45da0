// Loading windows: the start window, modal windows, the message loop,
// destruction from other threads and the close query.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;
using namespace kittest;

namespace {

// A control at a place, in a frame when `parent` names one.
ControlSpec Item(Kind kind, std::string name, int x, int y, int w, int h, std::string parent = "") {
  ControlSpec c{kind, std::move(name), x, y, w, h};
  c.parent = std::move(parent);
  return c;
}

kit::WindowSpec MainSpec() {
  return MakeSpec({{Kind::Timer, "时钟1"_gbk}, {Kind::Label, "标签EX1"_gbk, 20, 60, 200, 26, "主窗口"_gbk}}, "Keldra", 50, 50,
                  650, 452);
}

kit::WindowSpec DownloadSpec() {
  ControlSpec timer{Kind::Timer, "时钟"_gbk};
  timer.period = 100;
  return MakeSpec({{Kind::Label, "标签EX1"_gbk, 248, 64, 100, 20, "kb/秒"_gbk},
                   {Kind::Progressbar, "进度条EX1"_gbk, 8, 47, 350, 9},
                   timer},
                  "下载中...."_gbk, 50, 50, 368, 96);
}

TEST(KitLoading, ModalWindowDisablesTheOthersUntilDestroyedFromAnotherThread) {
  kit::Window* main = nullptr;
  ASSERT_TRUE(rt::LoadWindow(MainSpec(), [&](kit::Window& w) { main = &w; }, false));
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(main->Handle()) != FALSE; }));
  EXPECT_EQ(FindWindowW(nullptr, L"Keldra"), main->Handle());

  int mainTicks = 0;
  main->Get<kit::Timer>("时钟1"_gbk).onTick = [&] { ++mainTicks; };
  main->Get<kit::Timer>("时钟1"_gbk).SetPeriod(20);

  std::atomic<bool> mainDisabledWhileShown{false}, sawWindow{false};
  std::thread worker;
  kit::Window* download = nullptr;
  bool createdInside = false;
  bool loaded = rt::LoadWindow(
      DownloadSpec(),
      [&](kit::Window& w) {
        download = &w;
        createdInside = !IsWindowVisible(w.Handle());  // runs before the window shows
        HWND mainHwnd = main->Handle();
        worker = std::thread([&, mainHwnd] {
          HWND hwnd = download->Handle();
          ULONGLONG end = GetTickCount64() + 10000;
          while (!IsWindowVisible(hwnd) && GetTickCount64() < end) Sleep(10);
          sawWindow = IsWindowVisible(hwnd) != FALSE;
          Sleep(200);  // timers of other windows go on meanwhile
          mainDisabledWhileShown = !IsWindowEnabled(mainHwnd);
          int shown = kit::KitMessageBox("修改成功！"_gbk, 64, "Orvane");
          (void)shown;
          rt::DestroyWindowUnit(download);
        });
        std::thread([] {
          HWND box = WaitForWindow(L"#32770", L"Orvane");
          if (box) SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        }).detach();
      },
      true);
  worker.join();
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(createdInside);
  EXPECT_TRUE(sawWindow);
  EXPECT_TRUE(mainDisabledWhileShown);
  EXPECT_FALSE(download->Alive());
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_GE(mainTicks, 3);

  // The window object outlives its window: reads give the last states,
  // writes and a second destroy do nothing harmful.
  EXPECT_EQ(download->Get<kit::Label>("标签EX1"_gbk).Text(), "kb/秒"_gbk);
  download->Get<kit::Label>("标签EX1"_gbk).SetText("速度：0kb/秒"_gbk);
  download->Get<kit::Progressbar>("进度条EX1"_gbk).SetPosition(50);
  EXPECT_EQ(download->Get<kit::Progressbar>("进度条EX1"_gbk).Position(), 50);
  EXPECT_EQ(download->Get<kit::Timer>("时钟"_gbk).Period(), 0);
  rt::DestroyWindowUnit(download);

  rt::DestroyWindowUnit(main);
  rt::RunMessageLoop();  // returns: no loaded window is left
  EXPECT_FALSE(main->Alive());
}

TEST(KitLoading, MessageLoopEndsWithTheLastLoadedWindow) {
  kit::Window* first = rt::LoadStartWindow(MainSpec(), nullptr);
  kit::Window* second = nullptr;
  ASSERT_TRUE(rt::LoadWindow(MakeSpec({}, "第二个"_gbk, 500, 300, 200, 150), [&](kit::Window& w) { second = &w; },
                             false));
  bool secondAliveWhenFirstWent = false;
  first->onDestroyed = [&] { secondAliveWhenFirstWent = second->Alive(); };
  auto& timer = first->Get<kit::Timer>("时钟1"_gbk);
  timer.onTick = [&] {
    timer.SetPeriod(0);
    rt::DestroyWindowUnit(first);
    std::thread([second] {
      Sleep(300);
      rt::DestroyWindowUnit(second);
    }).detach();
  };
  timer.SetPeriod(50);
  rt::RunMessageLoop();
  EXPECT_TRUE(secondAliveWhenFirstWent);
  EXPECT_FALSE(first->Alive());
  EXPECT_FALSE(second->Alive());
}

bool QuitPending() {
  MSG msg;
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// A handler of the window waits while dispatching messages (as the home
// page's picture wait does), and the player closes the window meanwhile.
// The wait ends then, not when its time is up; `extraWindow` keeps a second
// window loaded, so only the served window's going can end the wait.
struct WaitOutcome {
  bool waitedWholeTime = true;
  double waitedMs = 0;
  bool quitLeft = false;
};

WaitOutcome CloseDuringAWait(bool servedWait, bool extraWindow) {
  WaitOutcome outcome;
  kit::Window* window = rt::LoadStartWindow(MainSpec(), nullptr);
  kit::Window* extra = nullptr;
  if (extraWindow) {
    rt::LoadWindow(MakeSpec({}, "第二个"_gbk, 500, 300, 200, 150), [&](kit::Window& w) { extra = &w; }, false);
  }
  auto& timer = window->Get<kit::Timer>("时钟1"_gbk);
  timer.onTick = [&] {
    timer.SetPeriod(0);
    HWND hwnd = window->Handle();
    std::thread([hwnd] {
      Sleep(100);
      PostMessageW(hwnd, WM_CLOSE, 0, 0);  // as the title strip's close button does
    }).detach();
    const ULONGLONG start = GetTickCount64();
    outcome.waitedWholeTime = servedWait ? rt::DelayWithEvents(5000, *window) : rt::DelayWithEvents(5000);
    outcome.waitedMs = static_cast<double>(GetTickCount64() - start);
    if (extra) rt::DestroyWindowUnit(extra);
  };
  timer.SetPeriod(20);
  rt::RunMessageLoop();
  outcome.quitLeft = QuitPending();
  EXPECT_FALSE(window->Alive());
  return outcome;
}

TEST(KitLoading, AWaitInAHandlerEndsWhenTheLastWindowGoes) {
  for (bool served : {false, true}) {
    SCOPED_TRACE(served ? "a wait serving the window" : "a plain wait");
    const WaitOutcome outcome = CloseDuringAWait(served, false);
    EXPECT_FALSE(outcome.waitedWholeTime);
    EXPECT_LT(outcome.waitedMs, 2500.0);
    // The loop took the quit that told it: nothing is left for what follows.
    EXPECT_FALSE(outcome.quitLeft);
  }
}

TEST(KitLoading, AWaitServingAWindowEndsWhenThatWindowGoes) {
  // Another window is still loaded, so the loop goes on; the wait does not.
  const WaitOutcome outcome = CloseDuringAWait(true, true);
  EXPECT_FALSE(outcome.waitedWholeTime);
  EXPECT_LT(outcome.waitedMs, 2500.0);
  EXPECT_FALSE(outcome.quitLeft);
}

TEST(KitLoading, CloseQueryAndDestroyWithoutAsking) {
  kit::Window* window = rt::LoadStartWindow(DownloadSpec(), nullptr);
  int asked = 0;
  window->onCanClose = [&] {
    ++asked;
    return false;
  };
  SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window->Alive());
  rt::DestroyWindowUnit(window);
  EXPECT_TRUE(window->Alive());  // later, by the window's own loop
  rt::RunMessageLoop();
  EXPECT_FALSE(window->Alive());
  EXPECT_EQ(asked, 1);
}

// A loaded window makes the Win32 windows of what shows with it before it
// shows, and those of its hidden controls after: these then hold every state
// written to them before, and lie in the layout's stacking order.
TEST(KitLoading, HiddenControlsGetTheirWindowsWhenFirstShownWithTheirStates) {
  const kit::WindowSpec layout = MakeSpec(
      {Item(Kind::Shapeframe, "页"_gbk, 10, 50, 300, 200), Item(Kind::Label, "标签"_gbk, 10, 10, 120, 20, "页"_gbk),
       Item(Kind::Listbox, "列表"_gbk, 10, 40, 120, 80, "页"_gbk), Item(Kind::Choicebox, "选择框"_gbk, 140, 40, 120, 20, "页"_gbk),
       Item(Kind::Label, "下面"_gbk, 330, 62, 100, 20),          // shown from the start
       Item(Kind::Editbox, "编辑框"_gbk, 320, 60, 150, 24),      // hidden below; above the label before it
       Item(Kind::Editbox, "文件夹"_gbk, 320, 120, 150, 24)},    // shown from the start
      "分批"_gbk);
  auto handleOf = [](kit::Window& w, std::string_view name) { return w.Find(name)->Handle(); };

  bool noneBeforeCreated = true, shownFirstRight = false, readyBeforeShownEnded = true;
  bool iconsBeforeShown = true, iconsWhenShown = false;
  kit::Window* window = nullptr;
  ASSERT_TRUE(rt::LoadWindow(layout, [&](kit::Window& w) {
        window = &w;
        for (const auto& c : w.Controls()) noneBeforeCreated = noneBeforeCreated && !c->Handle();
        // The icons come once the window shows, in time for the shown handler.
        iconsBeforeShown = SendMessageW(w.Handle(), WM_GETICON, ICON_SMALL, 0) != 0;
        w.Get<kit::Shapeframe>("页"_gbk).SetVisible(false);
        w.Get<kit::Editbox>("编辑框"_gbk).SetVisible(false);
        w.Get<kit::Label>("标签"_gbk).SetText("写在窗口之前"_gbk);
        w.Get<kit::Listbox>("列表"_gbk).InsertItem(0, "一"_gbk);
        w.Get<kit::Listbox>("列表"_gbk).InsertItem(0, "二"_gbk);
        w.Get<kit::Listbox>("列表"_gbk).SetCurrentIndex(2);
        w.Get<kit::Choicebox>("选择框"_gbk).SetChecked(true);
        w.Get<kit::Editbox>("编辑框"_gbk).SetText("隐藏的"_gbk);
        w.Get<kit::Editbox>("文件夹"_gbk).SetText("D:\\游戏"_gbk);
        w.onShown = [&] {
          HWND top = w.Handle();
          shownFirstRight = IsWindowVisible(top) && handleOf(w, "下面"_gbk) && handleOf(w, "文件夹"_gbk) &&
                            !handleOf(w, "页"_gbk) && !handleOf(w, "标签"_gbk) && !handleOf(w, "编辑框"_gbk) &&
                            TextOf(handleOf(w, "文件夹"_gbk)) == L"D:\\游戏";
          readyBeforeShownEnded = GetPropW(top, kit::kWindowReadyProperty) != nullptr;
          iconsWhenShown = SendMessageW(top, WM_GETICON, ICON_SMALL, 0) && SendMessageW(top, WM_GETICON, ICON_BIG, 0);
        };
      },
      false));
  EXPECT_TRUE(noneBeforeCreated);
  EXPECT_TRUE(shownFirstRight);
  EXPECT_FALSE(readyBeforeShownEnded);
  EXPECT_FALSE(iconsBeforeShown);
  EXPECT_TRUE(iconsWhenShown);
  EXPECT_TRUE(GetPropW(window->Handle(), kit::kWindowReadyProperty));

  // What is hidden, and what lies in a hidden frame, has no window until it
  // is shown.
  for (std::string_view name : {"页"_gbk, "标签"_gbk, "列表"_gbk, "选择框"_gbk, "编辑框"_gbk}) {
    EXPECT_EQ(handleOf(*window, name), nullptr) << name;
  }
  window->Get<kit::Label>("标签"_gbk).SetText("写在显示之前"_gbk);
  // The box made after the label lies above it, as it comes later in the
  // layout; the frame lies behind everything.
  window->Get<kit::Editbox>("编辑框"_gbk).SetVisible(true);
  window->Get<kit::Shapeframe>("页"_gbk).SetVisible(true);
  for (const auto& c : window->Controls()) EXPECT_NE(c->Handle(), nullptr) << c->Name();
  HWND frame = handleOf(*window, "页"_gbk), list = handleOf(*window, "列表"_gbk);
  EXPECT_EQ(GetParent(handleOf(*window, "标签"_gbk)), frame);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(TextOf(handleOf(*window, "标签"_gbk)), L"写在显示之前");
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(handleOf(*window, "选择框"_gbk), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(TextOf(handleOf(*window, "编辑框"_gbk)), L"隐藏的");
  HWND top = window->Handle();
  POINT overlap{335, 66};
  EXPECT_EQ(ChildWindowFromPointEx(top, overlap, CWP_SKIPINVISIBLE), handleOf(*window, "编辑框"_gbk));
  EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), nullptr);
  EXPECT_TRUE(IsWindowVisible(handleOf(*window, "标签"_gbk)));
  Destroy(window);
}

// What shows with the window is stacked for its first paint: where two of
// its controls overlap, the later one of the layout lies above, and a frame
// lies behind; it stays so when the rest have been made.
TEST(KitLoading, ControlsShownWithTheWindowAreStackedForTheFirstPaint) {
  const kit::WindowSpec layout = MakeSpec({Item(Kind::Label, "前"_gbk, 20, 20, 120, 24),
                                           Item(Kind::Editbox, "后"_gbk, 60, 30, 120, 24),
                                           Item(Kind::Label, "旁边"_gbk, 300, 20, 80, 24),
                                           Item(Kind::Shapeframe, "框"_gbk, 10, 10, 400, 200),
                                           Item(Kind::Label, "隐藏"_gbk, 100, 100, 80, 24)},
                                          "叠放"_gbk);
  auto atPoint = [](HWND top, POINT p) { return ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE); };
  HWND inBothAtShow = nullptr, inFrameAtShow = nullptr, hiddenAtShow = reinterpret_cast<HWND>(1);
  kit::Window* window = nullptr;
  ASSERT_TRUE(rt::LoadWindow(layout, [&](kit::Window& w) {
        window = &w;
        w.Get<kit::Label>("隐藏"_gbk).SetVisible(false);
        w.onShown = [&] {
          inBothAtShow = atPoint(w.Handle(), {100, 40});
          inFrameAtShow = atPoint(w.Handle(), {320, 30});
          hiddenAtShow = w.Find("隐藏"_gbk)->Handle();
        };
      },
      false));
  auto handleOf = [&](std::string_view name) { return window->Find(name)->Handle(); };
  EXPECT_EQ(hiddenAtShow, nullptr);  // made after the first paint
  EXPECT_EQ(inBothAtShow, handleOf("后"_gbk));
  EXPECT_EQ(inFrameAtShow, handleOf("旁边"_gbk));
  EXPECT_EQ(atPoint(window->Handle(), {100, 40}), handleOf("后"_gbk));
  EXPECT_EQ(atPoint(window->Handle(), {320, 30}), handleOf("旁边"_gbk));
  EXPECT_EQ(GetWindow(handleOf("框"_gbk), GW_HWNDNEXT), nullptr);
  Destroy(window);
}

// A window whose first view holds only what the kit draws itself (frames,
// labels, owner-drawn buttons, pictures) shows it before any control has its
// window, drawn as the controls' windows then draw it: stacked and clipped
// alike, with the states written before and while it shows.
TEST(KitLoading, TheFirstViewIsDrawnBeforeTheControlWindowsAndLooksAsTheyDo) {
  const std::vector<uint8_t> red = MakeAnimatedGif(1, 0);  // one frame: nothing moves between the views
  ControlSpec picture = Item(Kind::Picture, "图"_gbk, 200, 110, 80, 60, "页"_gbk);
  picture.picture = red;
  // The caption is the name, so that every control shows some text.
  auto captioned = [](ControlSpec c) {
    c.text = c.name;
    return c;
  };
  ControlSpec twoLines = Item(Kind::Label, "说明"_gbk, 10, 10, 170, 40, "页"_gbk);
  twoLines.text = "一段两行的说明文字，长到要折行才放得下。"_gbk;
  const kit::WindowSpec layout = MakeSpec(
      {Item(Kind::Shapeframe, "页"_gbk, 10, 50, 300, 200), twoLines,
       captioned(Item(Kind::Superbutton, "选中"_gbk, 10, 60, 100, 30, "页"_gbk)),
       captioned(Item(Kind::Superbutton, "停用"_gbk, 120, 60, 100, 30, "页"_gbk)),
       captioned(Item(Kind::Label, "移到框边的一行字"_gbk, 200, 20, 140, 20, "页"_gbk)),  // moved partly out below
       Item(Kind::Shapeframe, "内框"_gbk, 10, 100, 150, 80, "页"_gbk),
       captioned(Item(Kind::Label, "框中框里一行很长的字"_gbk, 5, 5, 200, 20, "内框"_gbk)), picture,
       Item(Kind::Label, "底下"_gbk, 330, 60, 120, 24), captioned(Item(Kind::Superbutton, "上面"_gbk, 380, 70, 100, 30)),
       captioned(Item(Kind::Label, "灰的"_gbk, 330, 120, 120, 20)), captioned(Item(Kind::Label, "藏起"_gbk, 330, 160, 120, 20)),
       captioned(Item(Kind::Label, "窗外"_gbk, 600, 10, 80, 20))},
      "先画"_gbk);
  auto belowStrip = [](std::vector<uint32_t> pixels, HWND top) {
    // The title strip's buttons light under the mouse, which is not ours.
    RECT rc;
    GetClientRect(top, &rc);
    pixels.erase(pixels.begin(), pixels.begin() + 40 * rc.right);
    return pixels;
  };
  bool noControlWindows = false, changedShown = false;
  std::vector<uint32_t> changed;
  kit::Window* window = nullptr;
  ASSERT_TRUE(rt::LoadWindow(layout, [&](kit::Window& w) {
        window = &w;
        w.Get<kit::Superbutton>("选中"_gbk).SetSelectedLook(true);
        w.Get<kit::Superbutton>("停用"_gbk).SetDisabled(true);
        w.Get<kit::Label>("移到框边的一行字"_gbk).SetLeft(230);
        w.Get<kit::Label>("底下"_gbk).SetText("被按钮盖住一角"_gbk);
        w.Get<kit::Label>("灰的"_gbk).SetDisabled(true);
        w.Get<kit::Label>("藏起"_gbk).SetVisible(false);
        w.onShown = [&] {
          HWND top = w.Handle();
          noControlWindows = !FindWindowExW(top, nullptr, nullptr, nullptr);
          for (const auto& c : w.Controls()) noControlWindows = noControlWindows && !c->Handle();
          const std::vector<uint32_t> first = belowStrip(ClientPixels(top), top);
          // Written while the first view shows: drawn again at once.
          w.Get<kit::Label>("说明"_gbk).SetText("改过了，换成另一段也要折行才放得下的说明。"_gbk);
          w.Get<kit::Superbutton>("选中"_gbk).SetSelectedLook(false);
          UpdateWindow(top);
          changed = belowStrip(ClientPixels(top), top);
          changedShown = changed != first;
        };
      },
      false));
  EXPECT_TRUE(noControlWindows);
  EXPECT_TRUE(changedShown);
  // Once it has shown, what is seen has its window; the hidden label and
  // the one beyond the edge get theirs when they come into sight.
  for (const auto& c : window->Controls()) {
    const bool unseen = c->Name() == "藏起"_gbk || c->Name() == "窗外"_gbk;
    EXPECT_EQ(c->Handle() == nullptr, unseen) << c->Name();
  }
  HWND top = window->Handle();
  PumpFor(300);  // the control windows paint themselves
  const std::vector<uint32_t> withWindows = belowStrip(ClientPixels(top), top);
  ASSERT_EQ(withWindows.size(), changed.size());
  RECT rc;
  GetClientRect(top, &rc);
  int differ = 0, firstX = -1, firstY = -1;
  for (size_t i = 0; i < changed.size(); ++i) {
    if (changed[i] == withWindows[i]) continue;
    if (differ++ == 0) firstX = static_cast<int>(i % rc.right), firstY = 40 + static_cast<int>(i / rc.right);
  }
  EXPECT_EQ(differ, 0) << "pixels that differ; the first at " << firstX << "," << firstY;
  Destroy(window);
}

// A control the player cannot see when the window shows (beyond the
// window's edge, outside its frame, or in a frame beyond the edge) gets its
// window only when it comes into sight; one partly inside shows with the
// window. (An edit box, which the kit does not draw itself, makes the window
// make the windows of its first view before it shows.)
TEST(KitLoading, ControlsOutOfSightGetTheirWindowsWhenTheyComeIntoSight) {
  // A window of 400 by 310, all client area.
  const kit::WindowSpec layout = MakeSpec(
      {Item(Kind::Shapeframe, "框"_gbk, 10, 10, 200, 100),
       Item(Kind::Label, "框内"_gbk, 10, 10, 80, 20, "框"_gbk),
       Item(Kind::Label, "半在框内"_gbk, -40, 90, 80, 20, "框"_gbk),
       Item(Kind::Label, "框外"_gbk, 210, 10, 80, 20, "框"_gbk),
       Item(Kind::Label, "窗外"_gbk, 400, 10, 80, 20),
       Item(Kind::Label, "半在窗内"_gbk, 380, 300, 80, 20),
       Item(Kind::Shapeframe, "窗外框"_gbk, 500, 10, 100, 100),
       Item(Kind::Button, "窗外框内"_gbk, 0, 0, 80, 26, "窗外框"_gbk),
       Item(Kind::Label, "移走"_gbk, 20, 200, 80, 20),
       Item(Kind::Editbox, "编辑框"_gbk, 20, 240, 100, 24)},
      "窗外"_gbk, 120, 90, 400, 310);
  auto made = [](const kit::Window& w) {
    std::vector<std::string> names;
    for (const auto& c : w.Controls())
      if (c->Handle()) names.push_back(c->Name());
    return names;
  };
  const std::vector<std::string> seen{"框"_gbk, "框内"_gbk, "半在框内"_gbk, "半在窗内"_gbk, "编辑框"_gbk};
  std::vector<std::string> madeFirst;
  kit::Window* window = nullptr;
  ASSERT_TRUE(rt::LoadWindow(layout, [&](kit::Window& w) {
        window = &w;
        w.Get<kit::Label>("移走"_gbk).SetLeft(450);  // moved out before the window shows
        w.onShown = [&] { madeFirst = made(w); };
      },
      false));
  EXPECT_EQ(madeFirst, seen);
  EXPECT_EQ(made(*window), seen);
  // Moved back into the window, the label gets its window there.
  window->Get<kit::Label>("移走"_gbk).SetLeft(30);
  HWND moved = window->Find("移走"_gbk)->Handle();
  ASSERT_NE(moved, nullptr);
  RECT rc;
  GetWindowRect(moved, &rc);
  MapWindowPoints(nullptr, window->Handle(), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, 30);
  EXPECT_EQ(rc.top, 200);
  EXPECT_EQ(made(*window).size(), seen.size() + 1);
  Destroy(window);
}

// Writes from a worker thread are shown by the UI thread, and so is what
// they bring into sight: a frame shown and a label moved into view get their
// windows there, made on that thread, with what was written before.
TEST(KitLoading, AWorkersWriteBringsControlsIntoSightOnTheUiThread) {
  const kit::WindowSpec layout = MakeSpec({Item(Kind::Shapeframe, "页"_gbk, 10, 50, 300, 200),
                                           Item(Kind::Listbox, "列表"_gbk, 10, 40, 120, 80, "页"_gbk),
                                           Item(Kind::Label, "移走"_gbk, 20, 300, 80, 20)},
                                          "线程"_gbk);
  kit::Window* window = ShowWindowFromSpec(layout, [](kit::Window& w) {
    w.Get<kit::Shapeframe>("页"_gbk).SetVisible(false);
    w.Get<kit::Label>("移走"_gbk).SetLeft(600);  // beyond the window's right edge
  });
  ASSERT_NE(window, nullptr);
  auto& frame = window->Get<kit::Shapeframe>("页"_gbk);
  auto& list = window->Get<kit::Listbox>("列表"_gbk);
  auto& label = window->Get<kit::Label>("移走"_gbk);
  EXPECT_EQ(list.Handle(), nullptr);
  EXPECT_EQ(label.Handle(), nullptr);
  HANDLE worker = StartThread([&] {
    list.InsertItem(0, "一"_gbk);
    frame.SetVisible(true);
    label.SetLeft(30);
  });
  EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
  CloseHandle(worker);
  ASSERT_TRUE(PumpUntil([&] { return list.Handle() && label.Handle(); }));
  EXPECT_EQ(GetWindowThreadProcessId(list.Handle(), nullptr), GetCurrentThreadId());
  EXPECT_EQ(GetParent(list.Handle()), frame.Handle());
  EXPECT_TRUE(IsWindowVisible(list.Handle()));
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 1);
  RECT rc;
  GetWindowRect(label.Handle(), &rc);
  MapWindowPoints(nullptr, window->Handle(), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, 30);
  Destroy(window);
}

// A start window that cannot be made: the run time says so and ends the
// program. The box is answered from a thread of the dying process.
TEST(KitLoadingDeathTest, StartWindowFailureReportsAndEnds) {
  auto bad = MakeSpec({{Kind::Label, "标签EX1"_gbk, 0, 0, 10, 10, "", "外形框_没有"_gbk}});
  EXPECT_EXIT(
      {
        std::thread([] {
          HWND box = WaitForWindow(L"#32770", L"信息：", 20000);
          wchar_t text[64] = {};
          if (box) GetDlgItemTextW(box, 0xFFFF, text, 64);
          std::fprintf(stderr, "%s\n", std::wstring(text) == L"载入启动窗口失败" ? "box-shown" : "box-wrong");
          std::fflush(stderr);
          if (box) SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        }).detach();
        rt::LoadStartWindow(bad, nullptr);
      },
      ::testing::ExitedWithCode(1), "box-shown");
}

}  // namespace
