// How an install or a restore of the HUD page ended, and what the player is
// told about it. The page says "替换成功！" or "还原成功！" only when the pack
// was written and every texture extracted; anything else gets a message that
// says what went wrong, in the same box and title.
#pragma once
#include <string>

#include "platform/zip/zip_extract.h"
#include "platform/gbk_literal.h"

enum class HudAction { kInstall, kRestore };

enum class HudResult {
  kDone,
  kNoSkinSelected,    // 替换 with no row of the list chosen
  kThreadNotStarted,  // the system gave no thread for the work
  kFolderEmpty,       // the folder box is empty
  kNoTexturesFolder,  // no Game\DATA\Menu\Textures below the box's folder
  kPackNotWritten,    // the pack file could not be written into it
  kExtractFailed,     // extraction stopped; `extraction` says where and why
};

struct HudOutcome {
  HudResult result = HudResult::kDone;
  std::string pack;         // GBK file name of the pack ("海盗.Zip", "原文件.Zip")
  zip::Outcome extraction;  // for kExtractFailed
};

// The title of every box of the page.
inline constexpr const char* kHudMessageTitle = "提醒 :"_gbk;

// The box's text for the outcome (GBK).
std::string HudMessage(HudAction action, const HudOutcome& outcome);
