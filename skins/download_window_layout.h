// The download window's layout: five windows of the same layout, one per map
// row, differing only in where the speed line starts.
#pragma once
#include "platform/kit/layout.h"

inline constexpr int kDownloadWindowWidth = 368;
inline constexpr int kDownloadWindowHeight = 96;
inline constexpr int kDownloadTimerPeriodMs = 100;

// Row 1-5: "下载中....", 368 x 96 at 50, 50, with the speed line 标签EX1,
// the bar 进度条EX1 and the timer 时钟 running at 100 ms from creation.
kit::WindowSpec DownloadWindowLayout(int row);
