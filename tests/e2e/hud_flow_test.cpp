// A player with the game installed in a folder of its own (here a temporary
// one with a Chinese name, its texture folder holding the 18 stock
// textures) opens the HUD page, finds the folder in the box, picks a skin,
// sees its preview, installs it, changes their mind for another, and puts
// the stock textures back: each box says what happened only once it is
// true, and the texture folder is exactly what the packs make of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "skins/hud_outcome.h"
#include "skins/skin_tables.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/hud_game_folder.h"
#include "tests/support/keldra_driver.h"

namespace {

using driver::FolderFiles;

class HudFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Made());
    ASSERT_TRUE(driver::SetInstallPath(WideToGbk(folder_.Game())));
    keldra_.emplace();
    main_ = keldra_->WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    if (keldra_ && main_ && IsWindow(main_)) {
      EXPECT_EQ(driver::CloseWithCloseButton(*keldra_, main_), 0);
    }
    keldra_.reset();
    driver::SetInstallPath(std::nullopt);
  }

  // Picks a skin, again when a click got lost.
  void Pick(int row) {
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
      driver::ClickListItem(main_, "列表框EX1"_gbk, row);
      picked = driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, "列表框EX1"_gbk) == row; }, 3000);
    }
    ASSERT_TRUE(picked) << row;
  }

  // Clicks `button` and reads the box that answers it, with the texture
  // folder as it is while the box is still up; presses OK.
  std::string Press(const char* button, FolderFiles* whileShown) {
    herotest::Activate(main_);
    driver::ClickControl(main_, button);
    HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 20000);
    if (!box) return "(no box)";
    const std::string text = driver::MessageBoxText(box);
    *whileShown = folder_.Now();
    EXPECT_TRUE(driver::AnswerMessageBox(box));
    return text;
  }

  driver::TempFolder temp_{L"khf"};
  driver::HudGameFolder folder_{temp_.Path()};
  std::optional<driver::KeldraProcess> keldra_;
  HWND main_ = nullptr;
};

TEST_F(HudFlow, APlayerPreviewsInstallsSwitchesAndRestoresSkinsInTheGameFolder) {
  ASSERT_TRUE(herotest::ShowPage(main_, "界面美化"_gbk));
  // The box holds the game folder from the registry.
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), WideToGbk(folder_.Game()));

  // A pick shows the preview and writes nothing.
  Pick(4);
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main_, "图片框EX1"_gbk) > 0; }, 5000));
  EXPECT_EQ(e2e::ScreenshotAndCheck(main_, MainWindowPage::HudSkinPage, L"e2e-hud-preview.png"),
            std::vector<std::string>{});
  EXPECT_EQ(folder_.Now(), folder_.Stock());

  FolderFiles shown;
  EXPECT_EQ(Press("替换"_gbk, &shown), "替换成功！"_gbk);
  const FolderFiles afterFirst = driver::AfterInstall(folder_.Stock(), *HudSkinAt(4));
  EXPECT_EQ(shown, afterFirst);
  EXPECT_EQ(folder_.Now(), afterFirst);

  // Another skin over it: its textures replace those they share.
  Pick(3);
  EXPECT_EQ(Press("替换"_gbk, &shown), "替换成功！"_gbk);
  const FolderFiles afterSecond = driver::AfterInstall(afterFirst, *HudSkinAt(3));
  EXPECT_EQ(shown, afterSecond);
  EXPECT_EQ(folder_.Now(), afterSecond);

  // The stock textures back; what the skins added beside them stays.
  EXPECT_EQ(Press("还原"_gbk, &shown), "还原成功！"_gbk);
  const FolderFiles restored = driver::AfterRestore(afterSecond);
  EXPECT_EQ(shown, restored);
  EXPECT_EQ(folder_.Now(), restored);
  for (const auto& [name, bytes] : driver::PackTextures(StockHudPack.pack)) {
    EXPECT_EQ(folder_.Now().at(name), bytes) << WideToGbk(name);
  }
  EXPECT_TRUE(driver::DialogsOf(keldra_->Pid()).empty());
}

// A run killed in the middle of an install left a temporary file of ours in
// the texture folder; the next install takes it away, and leaves a file of
// the player's whose name only looks like one.
TEST_F(HudFlow, WhatAKilledInstallLeftGoesWithTheNextInstall) {
  driver::WriteFileBytes(folder_.Textures() + L"\\~kd3.tmp", {'h', 'a', 'l', 'f'});
  driver::WriteFileBytes(folder_.Textures() + L"\\~kd3.tmp.txt", {'m', 'i', 'n', 'e'});
  FolderFiles before = folder_.Stock();
  before[L"~kd3.tmp.txt"] = {'m', 'i', 'n', 'e'};

  ASSERT_TRUE(herotest::ShowPage(main_, "界面美化"_gbk));
  Pick(4);
  FolderFiles shown;
  EXPECT_EQ(Press("替换"_gbk, &shown), "替换成功！"_gbk);
  EXPECT_EQ(folder_.Now(), driver::AfterInstall(before, *HudSkinAt(4)));
}

}  // namespace
