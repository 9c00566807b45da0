// Work handed to a window's thread: the one queue that the kit's writes from
// workers, the destroy request and the program's own tasks share.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "tests/kit/kit_test_support.h"
#include "platform/gbk_literal.h"

using kit::Kind;
using namespace kittest;

namespace {

class KitTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ShowWindowFromSpec(MakeSpec({{Kind::Label, "标签EX5"_gbk, 20, 60, 200, 26, "滚动"_gbk}}));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { Destroy(window_); }

  // What the tasks saw, in the order they ran.
  struct Seen {
    std::mutex lock;
    std::vector<std::string> order;
    std::vector<DWORD> threads;
    void Add(std::string what) {
      std::lock_guard guard(lock);
      order.push_back(std::move(what));
      threads.push_back(GetCurrentThreadId());
    }
    size_t Count() {
      std::lock_guard guard(lock);
      return order.size();
    }
  };
  kit::Window* window_ = nullptr;
};

// Posted from a worker between its writes: each task runs on the window's
// thread, in the order posted, with the writes made before it shown and
// those made after it not yet (they share its queue). The loop runs only
// once the worker is done, and a write shows the state as it is then: the
// last text.
TEST_F(KitTasks, FromAWorkerTheyRunOnTheWindowsThreadInOrderAmongItsWrites) {
  auto& label = window_->Get<kit::Label>("标签EX5"_gbk);
  Seen seen;
  std::vector<std::wstring> shown;  // the label's window text, as each task found it
  constexpr int kTasks = 40;
  std::atomic<int> refused{0};
  HANDLE worker = StartThread([&] {
    for (int i = 0; i < kTasks; ++i) {
      const bool posted = kit::PostToWindow(*window_, [&, i] {
        shown.push_back(TextOf(label.Handle()));
        seen.Add(std::to_string(i));
      });
      if (!posted) ++refused;
      label.SetText(std::to_string(i));
    }
  });
  ASSERT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_EQ(seen.Count(), 0u) << "a task ran off the window's loop";
  ASSERT_TRUE(PumpUntil([&] { return seen.Count() == kTasks; }));
  EXPECT_EQ(refused, 0);
  for (int i = 0; i < kTasks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.order[i], std::to_string(i));
    EXPECT_EQ(seen.threads[i], window_->ThreadId());
    EXPECT_EQ(shown[i], i == 0 ? L"滚动" : L"39");
  }
}

// On the window's own thread a task waits for the loop, after what was
// posted to the window before it.
TEST_F(KitTasks, OnTheWindowsThreadTheyRunLaterAfterWhatWasPostedBefore) {
  Seen seen;
  const HWND hwnd = window_->Handle();
  PostMessageW(hwnd, WM_NULL, 0, 0);
  ASSERT_TRUE(kit::PostToWindow(*window_, [&] {
    MSG pending;
    seen.Add(PeekMessageW(&pending, hwnd, WM_NULL, WM_NULL, PM_NOREMOVE) ? "ahead of the message" : "after the message");
  }));
  EXPECT_EQ(seen.Count(), 0u);
  ASSERT_TRUE(PumpUntil([&] { return seen.Count() == 1; }));
  EXPECT_EQ(seen.order[0], "after the message");
}

// A task whose window goes before it runs is freed without running, and so
// is one posted to a window already gone. Each task holds a share of
// `token`, so the count of shares tells whether the queue let go of it.
TEST_F(KitTasks, ThoseOfAWindowThatIsGoneAreFreedNotRun) {
  Seen seen;
  auto token = std::make_shared<int>(0);
  kit::Window* window = window_;
  HANDLE worker = StartThread([&] {
    kit::PostToWindow(*window, [&, token] { seen.Add("before the destroy request"); });
    rt::DestroyWindowUnit(window);
    kit::PostToWindow(*window, [&, token] { seen.Add("after the destroy request"); });
  });
  ASSERT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_GT(token.use_count(), 1);  // queued

  ASSERT_TRUE(PumpUntil([&] { return !window->Alive(); }));
  PumpFor(100);
  EXPECT_EQ(seen.order, std::vector<std::string>{"before the destroy request"});
  EXPECT_EQ(token.use_count(), 1) << "a dropped task was not freed";

  EXPECT_FALSE(kit::PostToWindow(*window, [&, token] { seen.Add("to a window gone"); }));
  PumpFor(100);
  EXPECT_EQ(seen.Count(), 1u);
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
