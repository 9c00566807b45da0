// The download window: five windows of the same layout, one per map row,
// differing only in where the speed line starts. Its control names are
// written here only.
#pragma once
#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"

inline constexpr int kDownloadWindowWidth = 368;
inline constexpr int kDownloadWindowHeight = 96;
inline constexpr int kDownloadTimerPeriodMs = 100;

namespace download_window {
inline constexpr kit::Name<kit::Label> kSpeed{"标签EX1"_gbk};
inline constexpr kit::Name<kit::Progressbar> kBar{"进度条EX1"_gbk};
inline constexpr kit::Name<kit::Timer> kTimer{"时钟"_gbk};
}  // namespace download_window

struct DownloadWindow {
  kit::Label& speed;
  kit::Progressbar& bar;
  kit::Timer& timer;

  template <typename W>
  static DownloadWindow In(const W& window) {
    using namespace download_window;
    return {kit::Bind(window, kSpeed), kit::Bind(window, kBar), kit::Bind(window, kTimer)};
  }
};

// Row 1-5: "下载中....", 368 x 96 at 50, 50, with the speed line, the bar
// and the timer running at 100 ms from creation.
kit::WindowSpec DownloadWindowLayout(int row);
