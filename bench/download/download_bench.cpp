// Throughput of the download component: one file fetched from a local server
// over five connections, several rounds, each round's speed and the median;
// beside it the reference that run.sh measured with curl on the same file in
// the same run, and the ratio.
//
//   bench_download.exe URL TARGET_FILE ROUNDS [CURL_MB_PER_S]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "platform/download/download.h"
#include "platform/gbk.h"
#include "platform/runtime/clock.h"
#include "skins/download_records.h"

namespace {

HANDLE ended = nullptr;
std::atomic<int32_t> outcome{0};
std::atomic<int64_t> total{0};

int32_t Notify(int32_t code, int32_t, int32_t value, int32_t extra, int32_t) {
  if (code == DownloadSizeKnown) total = value;
  if (code == DownloadEnded) {
    outcome = extra;
    SetEvent(ended);
  }
  return 1;  // an existing target is overwritten
}

double NowMs() { return rt::CounterMs(rt::CounterNow()); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_download URL TARGET ROUNDS [CURL_MB_PER_S]\n");
    return 2;
  }
  ended = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The task as the map page makes it: five connections, 10240-byte receives.
  DownloadParams p{};
  SetMapDownload(p, WideToGbk(argv[1]), WideToGbk(argv[2]), Notify);
  const int rounds = std::max(1, _wtoi(argv[3]));
  const double curl = argc > 4 ? _wtof(argv[4]) : 0.0;

  DownloadObject object;
  std::vector<double> speeds;
  for (int r = 1; r <= rounds; ++r) {
    const double start = NowMs();
    if (!AddDownloadTask(object, p)) return 1;
    WaitForSingleObject(ended, INFINITE);
    const double ms = NowMs() - start;
    if (outcome != kDownloadComplete) {
      std::printf("round %d: the download failed (%d)\n", r, static_cast<int>(outcome));
      return 1;
    }
    const double mbs = static_cast<double>(total) / (1024.0 * 1024.0) / (ms / 1000.0);
    speeds.push_back(mbs);
    std::printf("component, round %d: %lld bytes in %.0f ms, %.1f MB/s\n", r, static_cast<long long>(total.load()), ms,
                mbs);
    Sleep(200);  // the task frees the object after its notifier
  }
  std::sort(speeds.begin(), speeds.end());
  const double median = speeds[speeds.size() / 2];
  std::printf("component (5 connections, 10240-byte receives, under Wine): median %.1f MB/s\n", median);
  if (curl > 0) {
    std::printf("curl (one connection, native):                            median %.1f MB/s\n", curl);
    std::printf("ratio component / curl: %.2f\n", median / curl);
    PrintFigure("download of 256 MB from a local nginx, median", median, "curl (native)", curl, "MB/s", "higher is better");
  }
  return 0;
}
