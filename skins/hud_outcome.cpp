#include "skins/hud_outcome.h"
#include "platform/gbk_literal.h"

namespace {

// A failure says first what failed, then why, then what the player can do.
std::string Failed(HudAction action, std::string why) {
  return std::string(action == HudAction::kInstall ? "替换失败："_gbk : "还原失败："_gbk) + why;
}

std::string ExtractionFailure(const HudOutcome& outcome) {
  const zip::Outcome& x = outcome.extraction;
  std::string why;
  switch (x.failure) {
    case zip::Failure::kHeldOpen:
      why = "文件 "_gbk + x.entry + " 正被其他程序占用（游戏是否正在运行？），请关闭游戏后再试！"_gbk;
      break;
    case zip::Failure::kWrite:
      why = "无法写入文件 "_gbk + x.entry + "，请检查文件夹是否可写或磁盘是否已满！"_gbk;
      break;
    case zip::Failure::kFolder:
      why = x.entry.empty() ? std::string("无法创建解压文件夹！"_gbk) : "无法为 "_gbk + x.entry + " 创建文件夹！"_gbk;
      break;
    case zip::Failure::kDamaged:
      why = "包 "_gbk + outcome.pack + " 中的文件 "_gbk + x.entry + " 已损坏，无法解压！"_gbk;
      break;
    case zip::Failure::kUnsafeName:
      why = "包 "_gbk + outcome.pack + " 中的文件名 "_gbk + x.entry + " 会写到目录之外，已拒绝解压！"_gbk;
      break;
    case zip::Failure::kBadName:
      why = "包 "_gbk + outcome.pack + " 中的文件名 "_gbk + x.entry + " 不能用作 Windows 文件名，已拒绝解压！"_gbk;
      break;
    case zip::Failure::kTooLarge:
      why = "包 "_gbk + outcome.pack + " 解压后超过 1 GB（到文件 "_gbk + x.entry + " 为止），已拒绝解压！"_gbk;
      break;
    case zip::Failure::kUnsupported:
      why = "包 "_gbk + outcome.pack + " 中的文件 "_gbk + x.entry + " 已加密或压缩方式不受支持！"_gbk;
      break;
    case zip::Failure::kNoArchive:
      why = "找不到包文件 "_gbk + outcome.pack + "！"_gbk;
      break;
    case zip::Failure::kNotZip:
    case zip::Failure::kNone:
      why = "包文件 "_gbk + outcome.pack + " 已损坏，不是有效的压缩包！"_gbk;
      break;
  }
  // Entries before the one that failed stay written: say so.
  if (x.written > 0) why += "（已写入 "_gbk + std::to_string(x.written) + " 个文件）"_gbk;
  return why;
}

}  // namespace

std::string HudMessage(HudAction action, const HudOutcome& outcome) {
  switch (outcome.result) {
    case HudResult::kDone:
      return action == HudAction::kInstall ? "替换成功！"_gbk : "还原成功！"_gbk;
    case HudResult::kNoSkinSelected:
      return "请先在左边的列表中选择一个皮肤，再点确认修改！"_gbk;
    case HudResult::kThreadNotStarted:
      return Failed(action, "系统无法启动工作线程，请稍后再试！"_gbk);
    case HudResult::kFolderEmpty:
      return Failed(action, "LOL目录为空，请填写游戏目录或点击自动搜索！"_gbk);
    case HudResult::kNoTexturesFolder:
      return Failed(action, "LOL目录下找不到 Game\\DATA\\Menu\\Textures 文件夹，请检查游戏目录！"_gbk);
    case HudResult::kPackNotWritten:
      return Failed(action, "无法把 "_gbk + outcome.pack + " 写入游戏的 Textures 文件夹，请检查文件夹是否可写！"_gbk);
    case HudResult::kExtractFailed:
      return Failed(action, ExtractionFailure(outcome));
  }
  return Failed(action, "未知错误！"_gbk);
}
