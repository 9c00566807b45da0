// The count of those who need the fine system timer: raised by the first,
// lowered by the last, and never lowered without a raise, from one thread or
// many.
#include "keys/resolution_holds.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The calls a ResolutionHolds made, in order.
class CallLog {
 public:
  ResolutionHolds::Calls Calls() {
    return {[this] { Add('R'); }, [this] { Add('L'); }};
  }
  std::string Text() const {
    std::lock_guard hold(lock_);
    return text_;
  }

 private:
  void Add(char call) {
    std::lock_guard hold(lock_);
    text_ += call;
  }
  mutable std::mutex lock_;
  std::string text_;
};

// The rules every log keeps: raise and lower alternate, a raise first; and
// when nothing is held any more, the last call was a lower.
::testing::AssertionResult Alternates(const std::string& log, int heldNow) {
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] != (i % 2 == 0 ? 'R' : 'L')) return ::testing::AssertionFailure() << "out of turn at " << i << ": " << log;
  }
  const bool raisedNow = log.size() % 2 == 1;
  if (raisedNow != (heldNow > 0)) return ::testing::AssertionFailure() << "held " << heldNow << " after " << log;
  return ::testing::AssertionSuccess();
}

TEST(ResolutionHolds, TheFirstHoldRaisesAndTheLastLowers) {
  // Each step: +1 acquire, -1 release; the calls it must make.
  struct Step {
    int change;
    const char* calls;
  };
  const Step steps[] = {
      {-1, ""},   // nothing held: a release lowers nothing
      {+1, "R"},  // the first
      {+1, ""},   // a second holder changes nothing
      {+1, ""},
      {-1, ""},
      {-1, ""},
      {-1, "L"},  // the last
      {-1, ""},   // one release too many is ignored
      {+1, "R"},  // held again: raised again
      {-1, "L"},
  };
  CallLog log;
  ResolutionHolds holds(log.Calls());
  std::string expected;
  int held = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].change > 0) {
      holds.Acquire();
      ++held;
    } else {
      holds.Release();
      if (held > 0) --held;
    }
    expected += steps[i].calls;
    EXPECT_EQ(log.Text(), expected) << "after step " << i;
    EXPECT_EQ(holds.Count(), held) << "after step " << i;
    EXPECT_TRUE(Alternates(log.Text(), held));
  }
}

TEST(ResolutionHolds, ScopesHoldForTheirLifeAndAMovedOneOnce) {
  CallLog log;
  ResolutionHolds holds(log.Calls());
  {
    ResolutionHolds::Scope outer(holds);
    {
      ResolutionHolds::Scope inner(holds);
      EXPECT_EQ(holds.Count(), 2);
    }
    EXPECT_EQ(log.Text(), "R");
    // Handed on, as a run's hold goes from the poll to the run's thread.
    ResolutionHolds::Scope handedOn(std::move(outer));
    EXPECT_EQ(holds.Count(), 1);
  }
  EXPECT_EQ(holds.Count(), 0);
  EXPECT_EQ(log.Text(), "RL");
}

TEST(ResolutionHolds, OtherCallsOnlyWhileNothingIsHeld) {
  CallLog first, second;
  ResolutionHolds holds(first.Calls());
  holds.Acquire();
  ResolutionHolds::Calls calls = second.Calls();
  // Swapped now, the lower would go to a call that never raised.
  EXPECT_FALSE(holds.ReplaceCalls(calls));
  holds.Release();
  EXPECT_EQ(first.Text(), "RL");
  ASSERT_TRUE(holds.ReplaceCalls(calls));
  holds.Acquire();
  holds.Release();
  EXPECT_EQ(first.Text(), "RL");
  EXPECT_EQ(second.Text(), "RL");
}

TEST(ResolutionHolds, ManyThreadsNeverLowerOutOfTurn) {
  // Runs start and end on threads of their own, beside the UI thread's
  // hotkey hold: the calls still alternate, and all is lowered at the end.
  CallLog log;
  ResolutionHolds holds(log.Calls());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&holds] {
      for (int i = 0; i < 2000; ++i) {
        ResolutionHolds::Scope run(holds);
        if (i % 3 == 0) std::this_thread::yield();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(holds.Count(), 0);
  const std::string calls = log.Text();
  EXPECT_FALSE(calls.empty());
  EXPECT_TRUE(Alternates(calls, 0));
}

}  // namespace
