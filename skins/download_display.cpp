#include "skins/download_display.h"

#include <cmath>
#include <cstdio>

#include "platform/download/download_params.h"
#include "platform/gbk_literal.h"

std::string SpeedCaption(int64_t bytesThisTick) {
  const double kb = static_cast<double>(bytesThisTick) / 1024.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.13g", kb);
  std::string number(text);
  if (number.size() > 4) number.resize(4);
  return "速度："_gbk + number + "kb/秒"_gbk;
}

int ProgressPercent(int64_t downloaded, double totalSize) {
  if (!(totalSize > 0)) return 0;
  const double p = static_cast<double>(downloaded) / totalSize * 100.0;
  const double rounded = std::floor(p + 0.5);
  if (rounded >= 2147483647.0) return 2147483647;
  if (rounded <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(rounded);
}

DownloadEnd JudgeDownloadEnd(int32_t outcome, int64_t received, double totalSize, bool sizeAnnounced) {
  if (outcome == kDownloadStopped) return DownloadEnd::kStopped;
  if (outcome != kDownloadComplete) return DownloadEnd::kFailed;
  if (!sizeAnnounced || static_cast<double>(received) != totalSize) return DownloadEnd::kFailed;
  return DownloadEnd::kInstalled;
}

namespace {

const std::string kListUnchanged = "\r\n游戏的文件列表没有改动。"_gbk;

std::string Megabytes(int64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

std::string ProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::kNone: break;
    case FileProblem::kFolderMissing: return "游戏目录下找不到 Game 文件夹"_gbk;
    case FileProblem::kReadOnly: return "文件是只读的"_gbk;
    case FileProblem::kInUse: return "文件正被其他程序占用，游戏是否正在运行？"_gbk;
    case FileProblem::kOther: break;
  }
  return "请检查文件夹是否可写或磁盘是否已满"_gbk;
}

}  // namespace

std::string DownloadFailureText(int32_t outcome) {
  std::string why;
  switch (outcome) {
    case kDownloadUnreachable: why = "连接不上地图服务器。"_gbk; break;
    case kDownloadTimedOut: why = "服务器太久没有响应，连接超时。"_gbk; break;
    case kDownloadCutShort: why = "连接中途断开，地图没有下载完整。"_gbk; break;
    case kDownloadTooLong: why = "服务器发来的数据比它声明的多，文件不可信。"_gbk; break;
    case kDownloadBadRange: why = "服务器发来的不是所请求的那一段数据。"_gbk; break;
    case kDownloadBadResponse: why = "服务器的回答无法识别。"_gbk; break;
    case kDownloadTooManyRedirects: why = "服务器转向的次数太多。"_gbk; break;
    case kDownloadFileError: why = "无法在游戏文件夹里写入地图文件，请检查文件夹是否可写或磁盘是否已满。"_gbk; break;
    case kDownloadBadAddress: why = "地图服务器的地址无效。"_gbk; break;
    case kDownloadTooLarge:
      why = "服务器发来的文件超过 "_gbk + Megabytes(kDownloadMaxBytes) + "，不是地图文件。"_gbk;
      break;
    case kDownloadTooSlow:
      why = "服务器发送数据太慢，"_gbk + std::to_string(kDownloadProgressWindowMs / 1000) + " 秒内收到不足 "_gbk +
            std::to_string(kDownloadProgressMinBytes / 1024) + " KB。"_gbk;
      break;
    case kDownloadComplete: why = "收到的数据和声明的大小不一致。"_gbk; break;
    default:
      why = outcome > 0 ? "服务器回答错误 "_gbk + std::to_string(outcome) + "。"_gbk : "未知错误。"_gbk;
      break;
  }
  return "下载失败："_gbk + why + kListUnchanged;
}

std::string DownloadNotStartedText() {
  return "下载失败：上一次下载还没有结束，请稍后再试。"_gbk + kListUnchanged;
}

std::string ListNotWrittenText(FileProblem problem) {
  return "修改失败：地图已下载到游戏文件夹，但无法写入游戏的文件列表 ClientZips.txt（"_gbk + ProblemText(problem) +
         "）。\r\n游戏不会载入这张地图，请处理后再点确认修改。"_gbk;
}

std::string RestoreMessage(FileProblem list, const std::vector<ArchiveLeft>& left) {
  if (list == FileProblem::kNone && left.empty()) return "还原成功！"_gbk;
  std::vector<std::string> lines;
  if (list != FileProblem::kNone) {
    lines.push_back("无法写入游戏的文件列表 ClientZips.txt（"_gbk + ProblemText(list) + "），列表没有还原。"_gbk);
  }
  for (const ArchiveLeft& archive : left) {
    lines.push_back(std::string(archive.fileName) + " 没有删除（"_gbk + ProblemText(archive.problem) + "）。"_gbk);
  }
  std::string text = "还原失败："_gbk;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  return text;
}
