// Faults from outside the program, on the real Keldra.exe driven from
// outside: a map server killed in the middle of a download, a game folder
// that cannot be written, and a texture held open by another process. Each
// ends in the failure message, and nothing is left half-written: no partial
// archive, ClientZips.txt as it was, no texture half replaced, no temporary
// file.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/download/download_params.h"
#include "platform/gbk.h"
#include "skins/download_display.h"
#include "skins/download_window_layout.h"
#include "skins/hud_outcome.h"
#include "skins/skin_tables.h"
#include "tests/load/game_folder.h"
#include "tests/load/helper_processes.h"
#include "tests/load/keldra_on_game.h"
#include "tests/support/http_test_server.h"
#include "tests/support/keldra_driver.h"
#include "platform/gbk_literal.h"

#ifndef KELDRA_UNWRITABLE_GAME_DIR
#error "KELDRA_UNWRITABLE_GAME_DIR names the folder of the unwritable_game fixture"
#endif

namespace {

using loadtest::KeldraOnGame;
using loadtest::Tree;

const wchar_t kDownloadTitle[] = L"下载中....";

// The program whose map server comes from the test (tests/skins).
driver::KeldraOptions MapServer(const std::string& address) {
  driver::KeldraOptions options;
  options.exe = driver::ProgramFolder() + L"KeldraMapTest.exe";
  options.environment = {{L"KELDRA_TEST_MAP_SERVER", GbkToWide(address)}};
  return options;
}

// 修改 on map `row`: its download window, clicked again when a click got lost.
HWND OpenDownloadWindow(KeldraOnGame& keldra, int row) {
  if (!keldra.Pick("列表框EX3"_gbk, row)) return nullptr;
  for (int attempt = 0; attempt < 3; ++attempt) {
    driver::ClickControl(keldra.Main(), "修改"_gbk);
    if (HWND window = keldra.Process().WaitForWindow(kDownloadTitle, 4000)) return window;
  }
  return nullptr;
}

std::string HudMessageFor(HudAction action, HudResult result, std::string_view pack, zip::Outcome extraction = {}) {
  return HudMessage(action, HudOutcome{result, std::string(pack), std::move(extraction)});
}

TEST(Faults, AMapServerKilledMidDownloadEndsInTheFailureMessageAndLeavesNoArchive) {
  // 8 MB at about 2 MB/s over five connections: long enough to be killed
  // in the middle.
  loadtest::ServerProcess server(8u << 20, 4096);
  ASSERT_FALSE(server.Address().empty()) << "the server process did not start";
  driver::TempFolder temp(L"kfm");
  const std::wstring game = temp.Path() + L"\\\u6E38\u620F";  // 游戏
  loadtest::MakeGameFolder(game);
  const Tree before = loadtest::ReadTree(game);

  KeldraOnGame keldra(game, "地图美化"_gbk, MapServer(server.Address()));
  ASSERT_TRUE(keldra.Ready());
  HWND window = OpenDownloadWindow(keldra, 2);
  ASSERT_NE(window, nullptr);
  HWND bar = driver::FindControl(window, DownloadWindowLayout(2), "进度条EX1"_gbk);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(driver::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) >= 5; }, 30000));
  const LRESULT killedAt = SendMessageW(bar, PBM_GETPOS, 0, 0);
  server.Kill();
  EXPECT_LT(killedAt, 90) << "the download was nearly over when the server was killed";

  EXPECT_EQ(keldra.AnswerBox("Orvane"), DownloadFailureText(kDownloadCutShort));
  EXPECT_TRUE(driver::WaitUntilGone(window));
  EXPECT_TRUE(loadtest::ReadTree(game) == before) << loadtest::Describe(loadtest::ReadTree(game));
  EXPECT_TRUE(IsWindowEnabled(keldra.Main()));  // the player can go on
}

// Made by the ctest fixture unwritable_game (scripts/unwritable-folder.sh),
// natively: a game folder whose files and folders refuse every change, as
// on Windows a folder that the player's account may not write.
TEST(Faults, AGameFolderThatCannotBeWrittenEndsInTheFailureMessagesAndStaysAsItWas) {
  const std::vector<uint8_t> state = driver::ReadFileBytes(driver::WinePath(KELDRA_UNWRITABLE_GAME_DIR "/state"));
  const std::string stateText(state.begin(), state.end());
  if (stateText.rfind("unwritable", 0) != 0) {
    // A developer's machine may lack what it takes; CI must not pass without
    // this test.
    if (GetEnvironmentVariableW(L"CI", nullptr, 0) != 0) {
      FAIL() << "no folder that refuses writes can be made on this machine: " << stateText;
    }
    GTEST_SKIP() << "no folder that refuses writes can be made on this machine: " << stateText;
  }
  const std::wstring game = driver::WinePath(KELDRA_UNWRITABLE_GAME_DIR "/game");
  const Tree before = loadtest::ReadTree(game);
  ASSERT_TRUE(before.contains(loadtest::kListPath));

  const std::string body = driver::TestBody(100000);
  driver::HttpTestServer server(
      [&](const driver::HttpRequestSeen& r, driver::HttpExchange& x) { driver::AnswerWithRange(body, r, x); });
  KeldraOnGame keldra(game, "地图美化"_gbk, MapServer(server.Address()));
  ASSERT_TRUE(keldra.Ready());
  ASSERT_NE(OpenDownloadWindow(keldra, 1), nullptr);
  EXPECT_EQ(keldra.AnswerBox("Orvane"), DownloadFailureText(kDownloadFileError));

  // The HUD page, on the same folder (the start-up put it into the box).
  ASSERT_TRUE(keldra.ShowPage("界面美化"_gbk));
  ASSERT_EQ(driver::ControlText(keldra.Main(), "编辑框EX1"_gbk), WideToGbk(game));
  ASSERT_TRUE(keldra.Pick("列表框EX1"_gbk, 3));
  driver::ClickControl(keldra.Main(), "替换"_gbk);
  EXPECT_EQ(keldra.AnswerBox(kHudMessageTitle),
            HudMessageFor(HudAction::kInstall, HudResult::kPackNotWritten, HudSkinAt(3)->fileName));
  driver::ClickControl(keldra.Main(), "还原"_gbk);
  EXPECT_EQ(keldra.AnswerBox(kHudMessageTitle),
            HudMessageFor(HudAction::kRestore, HudResult::kPackNotWritten, StockHudPack.fileName));

  EXPECT_TRUE(loadtest::ReadTree(game) == before) << loadtest::Describe(loadtest::ReadTree(game));
}

// The game holds a texture open without sharing while it runs: install and
// restore both stop before they change any texture, say which file is in
// use, and leave only their whole pack files; once the game lets go, the
// install goes through.
TEST(Faults, ATextureHeldByAnotherProcessEndsInTheFailureMessageAndNoTextureChanges) {
  driver::TempFolder temp(L"kft");
  const std::wstring game = temp.Path() + L"\\\u82F1\u96C4\u8054\u76DF";  // 英雄联盟
  const std::wstring textures = game + L"\\" + loadtest::kTexturesPath;
  loadtest::MakeGameFolder(game);
  const HudSkinEntry& skin = *HudSkinAt(3);  // 海盗: Clarity_HUDAtlas.dds, Clarity_MenuAtlas.dds
  const std::string held = "Clarity_MenuAtlas.dds";  // in the skin's pack and in the stock one

  KeldraOnGame keldra(game, "界面美化"_gbk);
  ASSERT_TRUE(keldra.Ready());
  ASSERT_TRUE(keldra.Pick("列表框EX1"_gbk, 3));
  Tree expected = loadtest::ReadTree(textures);
  {
    loadtest::HeldFile holder(textures + L"\\" + GbkToWide(held));
    ASSERT_TRUE(holder.Held());
    const zip::Outcome inUse{0, zip::Failure::kHeldOpen, held, 0};
    driver::ClickControl(keldra.Main(), "替换"_gbk);
    EXPECT_EQ(keldra.AnswerBox(kHudMessageTitle),
              HudMessageFor(HudAction::kInstall, HudResult::kExtractFailed, skin.fileName, inUse));
    driver::ClickControl(keldra.Main(), "还原"_gbk);
    EXPECT_EQ(keldra.AnswerBox(kHudMessageTitle),
              HudMessageFor(HudAction::kRestore, HudResult::kExtractFailed, StockHudPack.fileName, inUse));
  }
  // (Read once the holder has let go: it lets no one read the file.) Only
  // the two pack files are new, each whole.
  const std::span<const uint8_t> pack = EmbeddedBlob(skin.pack), stock = EmbeddedBlob(StockHudPack.pack);
  expected[GbkToWide(skin.fileName)] = loadtest::Bytes(pack.begin(), pack.end());
  expected[GbkToWide(StockHudPack.fileName)] = loadtest::Bytes(stock.begin(), stock.end());
  const Tree after = loadtest::ReadTree(textures);
  EXPECT_TRUE(after == expected) << loadtest::Describe(after);

  driver::ClickControl(keldra.Main(), "替换"_gbk);
  EXPECT_EQ(keldra.AnswerBox(kHudMessageTitle), "替换成功！"_gbk);
  EXPECT_TRUE(loadtest::ReadTree(textures) == loadtest::AfterPack(expected, skin.pack, std::string(skin.fileName)));
}

}  // namespace
