// Twenty clicks on 替换 and 还原 in a row, on the real Keldra.exe driven from
// outside, each as soon as the box of the one before is answered: every
// click gets its box, and the texture folder ends as the last click's
// operation leaves it, as if each had been done on its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gbk.h"
#include "skins/hud_outcome.h"
#include "skins/skin_tables.h"
#include "tests/load/game_folder.h"
#include "tests/load/keldra_on_game.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

namespace {

using loadtest::Tree;

constexpr int kClicks = 20;
constexpr int kSkin = 4;  // 黑色透明: ten textures, the most of any skin

class HudLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = temp_.Path() + L"\\\u82F1\u96C4\u8054\u76DF";  // 英雄联盟
    textures_ = game_ + L"\\" + loadtest::kTexturesPath;
    loadtest::MakeGameFolder(game_);
    keldra_.emplace(game_, "界面美化"_gbk);
    ASSERT_TRUE(keldra_->Ready());
    main_ = keldra_->Main();
    ASSERT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), WideToGbk(game_));
  }

  // One click on a page button and its box answered; the box's text, or
  // "(no box)". A click lost on a loaded desktop is clicked again, but only
  // when it is known to be lost: a click that was taken has started a worker
  // thread, which lives until its box is answered. (A slow worker is not a
  // lost click: clicking again then would start a second operation.)
  std::string ClickAndAnswer(std::string_view button) {
    const int threads = driver::ThreadCount(keldra_->Pid());
    for (int attempt = 0; attempt < 3; ++attempt) {
      driver::ClickControl(main_, button);
      const bool taken = driver::WaitUntil([&] {
        return driver::ThreadCount(keldra_->Pid()) > threads ||
               !driver::MessageBoxes(kHudMessageTitle, keldra_->Pid()).empty();
      }, 3000);
      if (!taken) continue;
      HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 60000);
      if (!box) return "(no box)";
      const std::string text = driver::MessageBoxText(box);
      EXPECT_TRUE(driver::AnswerMessageBox(box));
      // The worker ends with its box, and the window takes clicks again.
      EXPECT_TRUE(driver::WaitUntil([&] {
        return IsWindowEnabled(main_) && driver::ThreadCount(keldra_->Pid()) <= threads;
      }, 10000));
      return text;
    }
    return "(no box)";
  }

  driver::TempFolder temp_{L"khl"};
  std::wstring game_, textures_;
  std::optional<loadtest::KeldraOnGame> keldra_;
  HWND main_ = nullptr;
};

TEST_F(HudLoad, TwentyClicksInARowLeaveTheFolderAsTheLastOneLeavesIt) {
  const HudSkinEntry& skin = *HudSkinAt(kSkin);
  ASSERT_TRUE(keldra_->Pick("列表框EX1"_gbk, kSkin));

  Tree expected = loadtest::ReadTree(textures_);
  // Twice: once ending on a restore, once on an install.
  for (const bool lastIsInstall : {false, true}) {
    SCOPED_TRACE(lastIsInstall ? "ending on 替换"_gbk : "ending on 还原"_gbk);
    std::vector<std::string_view> clicks;
    for (int i = 0; i < kClicks; ++i) {
      const bool install = (i % 2 == 1) == lastIsInstall;  // alternating; the last as wanted
      clicks.push_back(install ? "替换"_gbk : "还原"_gbk);
    }
    // In a row, each as soon as the box of the one before is answered (the
    // box holds the window: a click while it is up is not taken).
    std::vector<std::string> texts;
    for (std::string_view click : clicks) texts.push_back(ClickAndAnswer(click));

    // Every click was taken, and every operation succeeded.
    ASSERT_EQ(texts.size(), clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
      EXPECT_EQ(texts[i], clicks[i] == "替换"_gbk ? "替换成功！"_gbk : "还原成功！"_gbk) << "click " << i + 1;
    }

    // What the same clicks leave when done one at a time: each operation's
    // files on top of what the one before left, the last one's on top.
    for (std::string_view click : clicks) {
      expected = click == "替换"_gbk ? loadtest::AfterPack(expected, skin.pack, std::string(skin.fileName))
                                    : loadtest::AfterPack(expected, StockHudPack.pack, std::string(StockHudPack.fileName));
    }
    const Tree after = loadtest::ReadTree(textures_);
    EXPECT_TRUE(after == expected) << "folder: " << loadtest::Describe(after)
                                   << "\nexpected: " << loadtest::Describe(expected);
    // Which is the last operation's own result for every file it writes.
    const Tree last = lastIsInstall ? loadtest::AfterPack({}, skin.pack, std::string(skin.fileName))
                                    : loadtest::AfterPack({}, StockHudPack.pack, std::string(StockHudPack.fileName));
    for (const auto& [name, bytes] : last) {
      EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << WideToGbk(name);
    }
  }
}

// 替换 and 还原 clicked back to back, twice, all before the first worker is
// done (one batch of input, so all arrive before a box can hold the window):
// the folder ends on the stock textures, as the player's last click asks.
// The workers used to take their turn in whichever order they reached the
// lock, and about one such burst in four ended on the skin.
TEST_F(HudLoad, InstallsAndRestoresClickedAtOnceEndOnTheLastClick) {
  ASSERT_TRUE(keldra_->Pick("列表框EX1"_gbk, kSkin));
  const std::vector<std::string_view> clicks{"替换"_gbk, "还原"_gbk, "替换"_gbk, "还原"_gbk};
  int bursts = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(testing::Message() << "burst " << i + 1);
    driver::ClickControlsInTurn(main_, clicks);
    std::vector<std::string> texts;
    while (HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 3000)) {
      texts.push_back(driver::MessageBoxText(box));
      EXPECT_TRUE(driver::AnswerMessageBox(box));
    }
    // A click lost on a loaded desktop, or one come after the first box:
    // not a burst whose last click is known to have been taken.
    if (texts.size() != clicks.size()) continue;
    ++bursts;
    std::vector<std::string> expected{"替换成功！"_gbk, "还原成功！"_gbk, "替换成功！"_gbk, "还原成功！"_gbk};
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    // The stock pack once more changes nothing: the restore's files are on top.
    const Tree now = loadtest::ReadTree(textures_);
    EXPECT_TRUE(now == loadtest::AfterPack(now, StockHudPack.pack, std::string(StockHudPack.fileName)))
        << loadtest::Describe(now);
  }
  EXPECT_GE(bursts, 5) << "too few bursts were taken whole to judge";
}

}  // namespace
