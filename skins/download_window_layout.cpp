#include "skins/download_window_layout.h"
#include "platform/gbk_literal.h"

kit::WindowSpec DownloadWindowLayout(int row) {
  kit::WindowSpec w;
  w.name = "DownloadWindow";
  w.title = "下载中...."_gbk;
  w.x = 50;
  w.y = 50;
  w.w = kDownloadWindowWidth;
  w.h = kDownloadWindowHeight;

  kit::ControlSpec speed{};
  speed.kind = kit::Kind::Label;
  speed.name = "标签EX1"_gbk;
  // Rows 3 and 4 were laid out by hand a few pixels further right.
  speed.x = row == 3 ? 250 : row == 4 ? 256 : 248;
  speed.y = 64;
  speed.w = 100;
  speed.h = 20;
  speed.text = "kb/秒"_gbk;

  kit::ControlSpec bar{};
  bar.kind = kit::Kind::Progressbar;
  bar.name = "进度条EX1"_gbk;
  bar.x = 8;
  bar.y = 47;
  bar.w = 350;
  bar.h = 9;

  kit::ControlSpec timer{};
  timer.kind = kit::Kind::Timer;
  timer.name = "时钟"_gbk;
  timer.period = kDownloadTimerPeriodMs;

  w.controls = {speed, bar, timer};
  return w;
}
