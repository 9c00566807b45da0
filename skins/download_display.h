// What a download window shows: the speed line, the progress bar's position,
// and how a finished download is told to the player.
#pragma once
#include <cstdint>
#include <string>

// "速度：" + the first four characters of "%.13g" of the kilobytes (1024
// bytes) received during the last tick + "kb/秒". The number is the tick's
// count as it comes, not scaled to a second.
std::string SpeedCaption(int64_t bytesThisTick);

// downloaded / total x 100, rounded half upwards to a whole number; 0 while
// the total is unknown (0 or less).
int ProgressPercent(int64_t downloaded, double totalSize);

enum class DownloadEnd {
  kInstalled,  // every announced byte came: register the map
  kFailed,     // tell the player; the list stays as it was
  kStopped,    // the program is ending: nothing to show
};

// How a task's end is taken: its outcome (DownloadEnded's extra), the bytes
// it received and the total it announced. Complete only when the component
// says so and the bytes are exactly the announced total.
DownloadEnd JudgeDownloadEnd(int32_t outcome, int64_t received, double totalSize);

// The message for a failed download: that it failed, why, and that nothing
// was changed. GBK.
std::string DownloadFailureText(int32_t outcome);
