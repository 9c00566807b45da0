// Twenty clicks on 替换 and 还原 in a row, on the real Keldra.exe driven from
// outside, faster than the workers they start can finish: every click gets
// its box, and the texture folder ends as the last click's operation leaves
// it, as if the clicks had been done one at a time.
#include <windows.h>

#include <gtest/gtest.h>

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

  // Answers every box of the page as it comes, until none has come for a
  // while (or all `expected` have come and gone); their texts.
  std::vector<std::string> AnswerBoxes(int expected) {
    std::vector<std::string> texts;
    int64_t lastBox = rt::CounterNow();
    while (rt::CounterMs(rt::CounterNow() - lastBox) < (static_cast<int>(texts.size()) < expected ? 20000 : 1500)) {
      const std::vector<HWND> boxes = driver::MessageBoxes(kHudMessageTitle, keldra_->Pid());
      for (HWND box : boxes) {
        texts.push_back(driver::MessageBoxText(box));
        EXPECT_TRUE(driver::AnswerMessageBox(box));
      }
      if (!boxes.empty()) lastBox = rt::CounterNow();
      Sleep(20);
    }
    return texts;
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
    // All at once: the first worker is still writing when the last click
    // comes, and every click has started its worker before the first box
    // can take the window's input away.
    driver::ClickControlsInTurn(main_, clicks);
    const std::vector<std::string> texts = AnswerBoxes(kClicks);

    // Every click was taken, and every operation succeeded.
    ASSERT_EQ(texts.size(), clicks.size());
    int installs = 0, restores = 0;
    for (const std::string& text : texts) {
      installs += text == "替换成功！"_gbk;
      restores += text == "还原成功！"_gbk;
    }
    EXPECT_EQ(installs, kClicks / 2);
    EXPECT_EQ(restores, kClicks / 2);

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

}  // namespace
