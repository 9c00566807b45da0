#include "skins/download_window_layout.h"
#include "platform/gbk_literal.h"

kit::WindowSpec DownloadWindowLayout(int row) {
  using namespace download_window;
  kit::WindowSpec w;
  w.name = "DownloadWindow";
  w.title = "下载中...."_gbk;
  w.x = 50;
  w.y = 50;
  w.w = kDownloadWindowWidth;
  w.h = kDownloadWindowHeight;
  // Rows 3 and 4 were laid out by hand a few pixels further right.
  const int speedLeft = row == 3 ? 250 : row == 4 ? 256 : 248;
  kit::ControlSpec timer = kit::Row(kTimer);
  timer.period = kDownloadTimerPeriodMs;
  w.controls = {
      kit::Row(kSpeed, speedLeft, 64, 100, 20, "kb/秒"_gbk),
      kit::Row(kBar, 8, 47, 350, 9),
      timer,
  };
  return w;
}
