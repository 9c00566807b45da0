#include "platform/runtime/end_routines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Routines are plain function pointers, so what they record lives here.
std::string order;
std::atomic<int> firstRuns{0};
std::atomic<int> secondRuns{0};
std::atomic<bool> slowRoutineDone{false};
rt::EndRoutineList* reentryList = nullptr;

void First() {
  order += "1";
  ++firstRuns;
}
void Second() {
  order += "2";
  ++secondRuns;
}
void Slow() {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  slowRoutineDone = true;
}
void CallsRunAgain() {
  order += "r";
  reentryList->RunOnce();  // must return at once, not deadlock
}

class EndRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    order.clear();
    firstRuns = secondRuns = 0;
    slowRoutineDone = false;
  }
};

TEST_F(EndRoutines, RunInOrderOnceEachAndOnlyOnFirstCall) {
  rt::EndRoutineList list;
  list.Register(Second);
  list.Register(First);
  list.Register(Second);  // registered twice, kept once
  list.Register(nullptr);
  EXPECT_FALSE(list.HasRun());
  list.RunOnce();
  EXPECT_EQ(order, "21");
  EXPECT_TRUE(list.HasRun());
  list.RunOnce();
  list.Register(First);  // too late: the run is over
  list.RunOnce();
  EXPECT_EQ(order, "21");
}

TEST_F(EndRoutines, ConcurrentCallersRunThemOnceAndAllWaitForTheEnd) {
  rt::EndRoutineList list;
  list.Register(First);
  list.Register(Slow);
  list.Register(Second);
  std::atomic<int> returnedEarly{0};
  auto caller = [&] {
    list.RunOnce();
    // Whoever returns, returns after the tear-down is over.
    if (!slowRoutineDone || secondRuns != 1) ++returnedEarly;
  };
  std::thread a(caller), b(caller), c(caller);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 1);
  EXPECT_EQ(returnedEarly, 0);
}

TEST_F(EndRoutines, ARoutineThatRunsThemAgainDoesNotDeadlock) {
  rt::EndRoutineList list;
  reentryList = &list;
  list.Register(CallsRunAgain);
  list.Register(First);
  list.RunOnce();
  EXPECT_EQ(order, "r1");
  EXPECT_TRUE(list.HasRun());
}

}  // namespace
