// What a download window shows: the speed line, the progress bar's position,
// and how the end of a map install, or of a restore of the default list, is
// told to the player. Success is said only when the game will find what the
// player asked for; anything else says what went wrong, in the same box.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skins/client_zips.h"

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
// it received, the total it announced and whether this task announced one
// (the total keeps an earlier task's value until then). Complete only when
// the component says so and the bytes are exactly the announced total, which
// may be 0: an empty archive is an archive.
DownloadEnd JudgeDownloadEnd(int32_t outcome, int64_t received, double totalSize, bool sizeAnnounced);

// The message for a failed download: that it failed, why, and that nothing
// was changed. GBK.
std::string DownloadFailureText(int32_t outcome);
// The message when the task could not even start (the previous download of
// the map had not let go of its object in time).
std::string DownloadNotStartedText();
// The message when the archive came whole but the list could not be written:
// the map is in the folder, yet the game will not load it.
std::string ListNotWrittenText(FileProblem problem);

// A map archive that the restore could not delete.
struct ArchiveLeft {
  std::string_view fileName;  // GBK, as in the map table
  FileProblem problem;
};
// The restore's message: "还原成功！" when the default list was written and
// no map archive is left; else "还原失败：" and what is left, and why.
std::string RestoreMessage(FileProblem list, const std::vector<ArchiveLeft>& left);
