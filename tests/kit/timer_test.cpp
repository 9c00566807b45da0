// The timer control's period rules. Timing is only ever bounded generously:
// other programs load the machine while these run.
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

class KitTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    ControlSpec running{Kind::Timer, "时钟"_gbk};
    running.period = 30;
    window_ = ShowWindowFromSpec(MakeSpec({{Kind::Timer, "时钟1"_gbk}, running}));
    ASSERT_NE(window_, nullptr);
    timer_ = &window_->Get<kit::Timer>("时钟1"_gbk);
    timer_->onTick = [this] {
      ++ticks_;
      tickThread_ = GetCurrentThreadId();
    };
  }
  void TearDown() override { Destroy(window_); }
  kit::Window* window_ = nullptr;
  kit::Timer* timer_ = nullptr;
  int ticks_ = 0;
  DWORD tickThread_ = 0;
};

TEST_F(KitTimer, LayoutPeriodRunsFromCreation) {
  EXPECT_EQ(timer_->Period(), 0);  // no period in the layout: stopped
  auto& running = window_->Get<kit::Timer>("时钟"_gbk);
  EXPECT_EQ(running.Period(), 30);
  int ticks = 0;
  running.onTick = [&] { ++ticks; };
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  PumpFor(300);
  EXPECT_EQ(ticks_, 0);
}

TEST_F(KitTimer, ZeroOrLessStopsIt) {
  for (int stop : {0, -5}) {
    timer_->SetPeriod(20);
    ASSERT_TRUE(PumpUntil([&] { return ticks_ >= 2; }));
    EXPECT_EQ(tickThread_, GetCurrentThreadId());
    timer_->SetPeriod(stop);
    EXPECT_EQ(timer_->Period(), 0);
    int at = ticks_;
    PumpFor(300);
    EXPECT_EQ(ticks_, at) << stop;
    ticks_ = 0;
  }
}

// Re-setting a 1 s period every 200 ms: a new value each time restarts the
// count, so the timer never gets to tick; the same value changes nothing, so
// it ticks.
TEST_F(KitTimer, NewValueRestartsTheCountEqualValueDoesNot) {
  timer_->SetPeriod(1000);
  for (int i = 0; i < 15; ++i) {
    PumpFor(200);
    timer_->SetPeriod(i % 2 ? 1000 : 1001);
  }
  EXPECT_EQ(ticks_, 0);

  timer_->SetPeriod(1000);
  for (int i = 0; i < 15 && ticks_ == 0; ++i) {
    PumpFor(200);
    timer_->SetPeriod(1000);
  }
  EXPECT_GE(ticks_, 1);
  EXPECT_EQ(timer_->Period(), 1000);
}

TEST_F(KitTimer, SetFromAWorkerTicksOnTheUiThread) {
  std::thread worker([&] { timer_->SetPeriod(25); });
  worker.join();
  EXPECT_EQ(timer_->Period(), 25);
  ASSERT_TRUE(PumpUntil([&] { return ticks_ >= 2; }));
  EXPECT_EQ(tickThread_, GetCurrentThreadId());
}

TEST_F(KitTimer, HandlerMayChangeThePeriod) {
  // As the home page does: a long period at once, a short one later.
  timer_->onTick = [&] {
    ++ticks_;
    timer_->SetPeriod(ticks_ == 1 ? 60000 : 0);
  };
  timer_->SetPeriod(1);
  ASSERT_TRUE(PumpUntil([&] { return ticks_ == 1; }));
  EXPECT_EQ(timer_->Period(), 60000);
  PumpFor(200);
  EXPECT_EQ(ticks_, 1);
}

}  // namespace
