// What the HUD page tells the player: success only for a finished install or
// restore; every failure says which flow failed, what went wrong and, where a
// file is at fault, which one; no two failures read alike.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "skins/hud_outcome.h"
#include "platform/gbk_literal.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HudMessages, SuccessOnlyWhenTheWorkIsDone) {
  EXPECT_EQ(HudMessage(HudAction::kInstall, {HudResult::kDone, "海盗.Zip"_gbk, {1, zip::Failure::kNone, "", 2}}),
            "替换成功！"_gbk);
  EXPECT_EQ(HudMessage(HudAction::kRestore, {HudResult::kDone, "原文件.Zip"_gbk, {1, zip::Failure::kNone, "", 18}}),
            "还原成功！"_gbk);
}

TEST(HudMessages, EveryFailureSaysWhatWentWrong) {
  std::vector<HudOutcome> outcomes;
  for (HudResult r : {HudResult::kThreadNotStarted, HudResult::kFolderEmpty, HudResult::kNoTexturesFolder,
                      HudResult::kPackNotWritten}) {
    outcomes.push_back({r, "黑夜暗影.Zip"_gbk, {}});
  }
  for (zip::Failure f : {zip::Failure::kNoArchive, zip::Failure::kNotZip, zip::Failure::kFolder,
                         zip::Failure::kUnsafeName, zip::Failure::kBadName, zip::Failure::kUnsupported,
                         zip::Failure::kHeldOpen, zip::Failure::kDamaged, zip::Failure::kTooLarge,
                         zip::Failure::kWrite}) {
    const bool atEntry = f != zip::Failure::kNoArchive && f != zip::Failure::kNotZip;
    outcomes.push_back({HudResult::kExtractFailed, "黑夜暗影.Zip"_gbk,
                        {f == zip::Failure::kNoArchive ? -1 : 0, f, atEntry ? "ScoreboardAtlas.dds" : "", 0}});
  }
  for (HudAction action : {HudAction::kInstall, HudAction::kRestore}) {
    std::set<std::string> seen;
    for (const HudOutcome& outcome : outcomes) {
      const std::string text = HudMessage(action, outcome);
      SCOPED_TRACE(text);
      EXPECT_TRUE(text.starts_with(action == HudAction::kInstall ? "替换失败："_gbk : "还原失败："_gbk));
      EXPECT_FALSE(Contains(text, "成功"_gbk));
      EXPECT_EQ(WideToGbk(GbkToWide(text)), text);  // all GBK
      if (!outcome.extraction.entry.empty()) {
        EXPECT_TRUE(Contains(text, "ScoreboardAtlas.dds"));
      }
      if (outcome.result == HudResult::kPackNotWritten || outcome.extraction.failure == zip::Failure::kNoArchive ||
          outcome.extraction.failure == zip::Failure::kNotZip) {
        EXPECT_TRUE(Contains(text, "黑夜暗影.Zip"_gbk));
      }
      EXPECT_TRUE(seen.insert(text).second) << "two failures read alike";
    }
  }
  // No skin chosen is a word to the player, not a failure of the work.
  const std::string none = HudMessage(HudAction::kInstall, {HudResult::kNoSkinSelected, "", {}});
  EXPECT_FALSE(Contains(none, "成功"_gbk));
  EXPECT_TRUE(Contains(none, "选择"_gbk));
}

TEST(HudMessages, FilesAlreadyWrittenAreCounted) {
  const HudOutcome stopped{HudResult::kExtractFailed, "原文件.Zip"_gbk, {0, zip::Failure::kDamaged, "MessageBox.dds", 7}};
  const std::string text = HudMessage(HudAction::kRestore, stopped);
  EXPECT_TRUE(Contains(text, "MessageBox.dds"));
  EXPECT_TRUE(Contains(text, "7"));
}

}  // namespace
