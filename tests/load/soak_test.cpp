// The real Keldra.exe left running for ten minutes on its home page, whose
// two timers tick throughout (the pictures change every 2.5 s, each change
// decoding a picture; the line moves every 10 ms): sampled from outside every
// 30 s, its threads, handles and memory hold steady, and the timers never
// stop.
//
// KELDRA_SOAK_SECONDS shortens (or lengthens) the run. CI runs this test in
// a Wine environment of its own, beside the other tests (scripts/soak.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using driver::ProcessFigures;

constexpr int kDefaultSeconds = 600;
constexpr int kSampleSeconds = 30;
// The baseline is taken once the program has settled: both pictures have
// been decoded and shown a few times.
constexpr int kSettleSeconds = 30;

// Tolerances of every later sample against the baseline. The pictures are
// decoded anew at each change, 240 times in ten minutes: a decoded frame
// kept at each would add megabytes a minute (the larger picture alone is
// 119 frames). What may vary is the allocator's slack and Wine's own
// threads.
constexpr int kThreadSlack = 2;
constexpr int kHandleSlack = 10;
constexpr uint64_t kPrivateBytesSlack = 4u << 20;
constexpr uint64_t kWorkingSetSlack = 8u << 20;
// In each 30 s between samples the pictures change about 12 times; at least
// this many show that the picture timer runs (a loaded machine delays it).
constexpr int kMinPictureChanges = 6;

int RunSeconds() {
  const char* text = std::getenv("KELDRA_SOAK_SECONDS");
  const int seconds = text ? std::atoi(text) : kDefaultSeconds;
  return seconds > 0 ? seconds : kDefaultSeconds;
}

struct Sample {
  double seconds;
  ProcessFigures figures;
  int pictureChanges;  // since the sample before
  bool lineMoved;      // since the sample before
};

TEST(Soak, TheHomePageRunsTenMinutesHoldingSteadyInThreadsHandlesAndMemory) {
  const int runSeconds = RunSeconds();
  driver::KeldraProcess keldra;
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  HWND line = driver::FindControl(main, "标签EX5"_gbk);
  ASSERT_NE(line, nullptr);
  auto lineLeft = [&] {
    RECT r{};
    GetWindowRect(line, &r);
    return r.left;
  };

  const int64_t start = rt::CounterNow();
  auto elapsed = [&] { return rt::CounterMs(rt::CounterNow() - start) / 1000.0; };
  std::vector<Sample> samples;
  int lastFrames = driver::PictureFrameCount(main, "zuo1");
  LONG lastLeft = lineLeft();
  for (int next = kSettleSeconds; next <= std::max(runSeconds, kSettleSeconds); next += kSampleSeconds) {
    // Between samples: which picture shows (HomePicture1 and HomePicture2
    // have different frame counts) and where the line is, every 250 ms.
    Sample s{};
    while (elapsed() < next) {
      ASSERT_TRUE(keldra.Running()) << "Keldra ended after " << elapsed() << " s";
      const int frames = driver::PictureFrameCount(main, "zuo1");
      if (frames > 0 && frames != lastFrames) ++s.pictureChanges;
      if (frames > 0) lastFrames = frames;
      const LONG left = lineLeft();
      s.lineMoved = s.lineMoved || left != lastLeft;
      lastLeft = left;
      Sleep(250);
    }
    s.seconds = elapsed();
    s.figures = driver::SampleProcess(keldra.Process());
    std::printf("%6.0f s: %d threads, %d handles, private %.2f MB, working set %.2f MB, %d picture changes%s\n",
                s.seconds, s.figures.threads, s.figures.handles, s.figures.privateBytes / 1048576.0,
                s.figures.workingSet / 1048576.0, s.pictureChanges, s.lineMoved ? "" : ", line still");
    std::fflush(stdout);
    samples.push_back(s);
  }

  ASSERT_GE(samples.size(), 2u) << "run longer than " << kSettleSeconds << " s";
  const ProcessFigures& base = samples.front().figures;
  ASSERT_GT(base.threads, 0);
  ASSERT_GT(base.handles, 0);
  ASSERT_GT(base.privateBytes, 0u);
  for (size_t i = 1; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    SCOPED_TRACE(testing::Message() << "sample at " << s.seconds << " s");
    EXPECT_LE(s.figures.threads, base.threads + kThreadSlack);
    EXPECT_LE(s.figures.handles, base.handles + kHandleSlack);
    EXPECT_LE(s.figures.privateBytes, base.privateBytes + kPrivateBytesSlack);
    EXPECT_LE(s.figures.workingSet, base.workingSet + kWorkingSetSlack);
    EXPECT_GE(s.pictureChanges, kMinPictureChanges);
    EXPECT_TRUE(s.lineMoved);
  }

  // Still a program that ends as a player ends it.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(keldra.WaitForExit(), 0);
}

}  // namespace
