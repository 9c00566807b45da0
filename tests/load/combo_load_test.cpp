// A hundred presses of an armed combo's key in ten seconds, on the real
// Keldra.exe driven from outside: the runs overlap (each plays for about
// 2.4 s, a press comes every 100 ms), yet the program keeps answering its
// messages and a page click, every run plays whole, and once the runs are
// over its threads, handles and memory are back where they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "combos/combo_table.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/input_recorder.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using namespace herotest;
using driver::GameWindow;
using driver::ProcessFigures;

constexpr int kPresses = 100;
constexpr double kPressPeriodMs = 100;  // a hundred presses in ten seconds
// Each press is held 60 ms and released 40 ms: under Wine the key state that
// Keldra's poll reads of another process's input can lag by up to 50 ms, so
// a press much shorter than that may go unseen (hero_test_support.h).
constexpr double kPressHoldMs = 60;

// Tolerances, generous for a machine shared with parallel builds. Keldra's
// UI thread does nothing during the burst but its 10 ms poll and the
// home-page timers, so it answers in a few milliseconds; a second would
// mean it is stuck.
constexpr double kMaxAnswerMs = 1000;
constexpr double kMaxPageClickMs = 3000;  // from the click to the page's selected look
// The first burst runs about twenty-five runs at once, and the memory those
// threads had stays with the process for reuse (about 20 MB under Wine,
// measured: stacks and heap kept by the system and the allocator), as do a
// few registry keys Wine opens once for the synthesis. So the figures are
// compared after a second burst against after the first: a second burst
// must add nothing. A leak of 64 KB per run would be 6.4 MB; a handle left
// open per run would be a hundred.
constexpr uint64_t kPrivateBytesSlack = 3u << 20;
constexpr uint64_t kWorkingSetSlack = 6u << 20;
constexpr int kHandleSlack = 5;

void Print(const char* when, const ProcessFigures& f, HANDLE process) {
  std::printf("%s: %d threads, %d handles (%s), private %.1f MB, working set %.1f MB\n", when, f.threads,
              f.handles, driver::DescribeHandleTypes(process).c_str(), f.privateBytes / 1048576.0,
              f.workingSet / 1048576.0);
}

// Asks the window for an answer every 50 ms while it runs and keeps how long
// each took.
class AnswerProbe {
 public:
  explicit AnswerProbe(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const int64_t start = rt::CounterNow();
            DWORD_PTR result = 0;
            const bool answered =
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
            const double ms = answered ? rt::CounterMs(rt::CounterNow() - start) : 1e9;
            {
              std::lock_guard lock(mutex_);
              times_.push_back(ms);
            }
            Sleep(50);
          }
        }) {}
  ~AnswerProbe() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<double> Times() const {
    std::lock_guard lock(mutex_);
    return times_;
  }

 private:
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<double> times_;
  std::thread thread_;
};

// Key-downs and key-ups per virtual key, as the low-level hook saw them.
struct KeyCounts {
  std::map<int, int> downs, ups;
};
KeyCounts CountKeys(const std::vector<KeyRecord>& keys, int leaveOut) {
  KeyCounts counts;
  for (const KeyRecord& k : keys) {
    if (static_cast<int>(k.vk) == leaveOut) continue;
    (k.message == WM_KEYDOWN || k.message == WM_SYSKEYDOWN ? counts.downs : counts.ups)[static_cast<int>(k.vk)]++;
  }
  return counts;
}

// A hundred presses of `hotkey`, one every 100 ms, each held kPressHoldMs;
// `halfway` runs on a thread of its own at the fiftieth. Returns how long
// the presses took.
double PressAHundredTimes(int hotkey, const std::function<void()>& halfway) {
  std::thread side;
  const int64_t start = rt::CounterNow();
  for (int i = 0; i < kPresses; ++i) {
    const int64_t at = rt::CounterAfterMs(start, i * kPressPeriodMs);
    while (rt::CounterNow() < at) Sleep(1);
    driver::KeyDown(hotkey);
    if (i == kPresses / 2 && halfway) side = std::thread(halfway);
    const int64_t release = rt::CounterAfterMs(at, kPressHoldMs);
    while (rt::CounterNow() < release) Sleep(1);
    driver::KeyUp(hotkey);
  }
  const double ms = rt::CounterMs(rt::CounterNow() - start);
  if (side.joinable()) side.join();
  return ms;
}

// Until no key has reached the recorder for 1.5 s (the last run ends about
// 2.4 s after the last press).
void WaitUntilQuiet(const InputRecorder& recorder) {
  size_t seen = 0;
  driver::WaitUntil([&] {
    const size_t now = recorder.Keys().size();
    const bool quiet = now == seen;
    seen = now;
    return quiet;
  }, 30000, 1500);
}

using ComboLoad = KeldraTest;

TEST_F(ComboLoad, AHundredPressesInTenSecondsLeaveTheProgramResponsiveAndAsItWas) {
  const ComboOption& option = *FindComboOption("光速QA"_gbk);  // about 2.4 s a run, on 2
  // A run presses each key of its sequence once per key step; none of them
  // is the hotkey, so no run fires another.
  std::map<int, int> perRun;
  for (const ComboStep& step : option.sequence) {
    if (step.kind == ComboStepKind::Key) perRun[step.value]++;
  }
  ASSERT_FALSE(perRun.contains(option.hotkey));

  GameWindow game(kGameArea);
  // Counts every key that reaches the system, whichever window has the focus
  // (the page click below takes it from the game window).
  InputRecorder recorder(RECT{1012, 0, 1020, 8});
  ASSERT_TRUE(CheckOption(main_, option.checkBox));
  // One run first: what a first run makes for the rest of the program's life
  // (the poll's timer, the synthesis path) is not counted as the burst's.
  ASSERT_TRUE(PlayedInOrder(PlayHotkey(game, option.hotkey), option.sequence));
  Sleep(1000);
  const ProcessFigures start = driver::SampleProcess(keldra_.Process());
  Print("before the bursts", start, keldra_.Process());
  ASSERT_GT(start.threads, 0);
  ASSERT_GT(start.handles, 0);
  ASSERT_GT(start.privateBytes, 0u);

  ASSERT_TRUE(game.TakeFocus());
  driver::MoveCursor(kGameCursor);
  Sleep(100);
  recorder.Clear();

  // The first burst, watched: answers, a page click halfway, every run.
  AnswerProbe probe(main_);
  double pageClickMs = -1;
  const double burstMs = PressAHundredTimes(option.hotkey, [&] {
    // Halfway, with about twenty runs playing, a player clicks a page.
    const int64_t clicked = rt::CounterNow();
    driver::ClickControl(main_, "版权介绍"_gbk);
    if (driver::WaitUntil([&] { return driver::HasSelectedLook(main_, "版权介绍"_gbk); }, 10000, 5)) {
      pageClickMs = rt::CounterMs(rt::CounterNow() - clicked);
    }
  });
  WaitUntilQuiet(recorder);
  probe.Stop();

  // Every run played whole: each key of the sequence as often as the runs
  // make it, every key-down with its key-up.
  const KeyCounts keys = CountKeys(recorder.Keys(), option.hotkey);
  const int runs = keys.downs.contains(perRun.begin()->first) ? keys.downs.at(perRun.begin()->first) / perRun.begin()->second : 0;
  std::printf("%d presses in %.0f ms, %d runs played\n", kPresses, burstMs, runs);
  for (const auto& [vk, n] : perRun) {
    EXPECT_EQ(keys.downs.contains(vk) ? keys.downs.at(vk) : 0, n * runs) << static_cast<char>(vk);
    EXPECT_EQ(keys.ups.contains(vk) ? keys.ups.at(vk) : 0, n * runs) << static_cast<char>(vk);
  }
  EXPECT_EQ(keys.downs.size(), perRun.size());
  // A press fires once. Under Wine a press that comes while the previous
  // one is still seen down (see kPressHoldMs) may be missed; most are not.
  EXPECT_LE(runs, kPresses);
  EXPECT_GE(runs, kPresses * 8 / 10);

  // Responsive throughout.
  std::vector<double> answers = probe.Times();
  ASSERT_GT(answers.size(), 100u);
  std::sort(answers.begin(), answers.end());
  std::printf("answers to WM_NULL: %zu, median %.2f ms, slowest %.1f ms; page click shown after %.0f ms\n",
              answers.size(), answers[answers.size() / 2], answers.back(), pageClickMs);
  EXPECT_LT(answers.back(), kMaxAnswerMs);
  EXPECT_GE(pageClickMs, 0) << "the page click was not shown";
  EXPECT_LT(pageClickMs, kMaxPageClickMs);
  EXPECT_TRUE(driver::IsShown(main_, "标签EX38"_gbk));  // the about page's title

  // Every run's thread gone.
  const auto threadsBack = [&] {
    return driver::WaitUntil([&] { return driver::ThreadCount(keldra_.Pid()) <= start.threads; }, 10000, 100);
  };
  EXPECT_TRUE(threadsBack()) << driver::ThreadCount(keldra_.Pid()) << " threads";
  Sleep(500);
  const ProcessFigures afterFirst = driver::SampleProcess(keldra_.Process());
  Print("after the first burst", afterFirst, keldra_.Process());

  // A second burst adds nothing that stays.
  ASSERT_TRUE(game.TakeFocus());
  PressAHundredTimes(option.hotkey, nullptr);
  WaitUntilQuiet(recorder);
  EXPECT_TRUE(threadsBack()) << driver::ThreadCount(keldra_.Pid()) << " threads";
  Sleep(500);
  const ProcessFigures afterSecond = driver::SampleProcess(keldra_.Process());
  Print("after the second burst", afterSecond, keldra_.Process());
  EXPECT_LE(afterSecond.threads, start.threads);
  EXPECT_LE(afterSecond.handles, afterFirst.handles + kHandleSlack);
  EXPECT_LE(afterSecond.privateBytes, afterFirst.privateBytes + kPrivateBytesSlack);
  EXPECT_LE(afterSecond.workingSet, afterFirst.workingSet + kWorkingSetSlack);
  // Nor did the first keep a handle per run.
  EXPECT_LE(afterFirst.handles, start.handles + 2 * kHandleSlack);

  // And the option still plays, whole and in order. (Its timing is the
  // hero tests' to judge: this test loads the machine on purpose, and CI
  // runs it beside parallel builds.)
  ASSERT_TRUE(game.TakeFocus());
  EXPECT_TRUE(PlayedInOrder(PlayHotkey(game, option.hotkey), option.sequence));
}

}  // namespace
