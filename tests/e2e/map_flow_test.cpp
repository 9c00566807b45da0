// A player with the game installed opens the map page, picks a map, sees
// its preview, clicks 修改 and watches the download window until the box
// says the map is in; the archive is in the game folder byte for byte and
// the game's archive list names it. Then 恢复 puts the default list back
// and takes the downloaded maps away. The maps come from the real nginx
// that the test run starts (the map_server fixture); the program is
// KeldraMapTest.exe, the shipped program with the server's address taken
// from KELDRA_TEST_MAP_SERVER.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "skins/skin_tables.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"
#include "tests/support/map_server.h"

namespace {

const wchar_t kDownloadTitle[] = L"\u4E0B\u8F7D\u4E2D....";  // 下载中....

TEST(MapFlow, APlayerDownloadsAMapIntoTheGameFolderAndRestoresTheDefaultList) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty()) << "the map_server fixture is not running";
  driver::TempFolder game(L"kmf");
  const std::wstring archives = game.Path() + L"\\Game";
  ASSERT_TRUE(CreateDirectoryW(archives.c_str(), nullptr));
  ASSERT_TRUE(driver::SetInstallPath(WideToGbk(game.Path())));
  auto gameFile = [&](std::string_view gbkName) { return archives + L"\\" + GbkToWide(gbkName); };

  driver::KeldraOptions options;
  options.exe = driver::ProgramFolder() + L"KeldraMapTest.exe";
  options.environment = {{L"KELDRA_TEST_MAP_SERVER", GbkToWide(server)}};
  driver::KeldraProcess keldra(options);
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(herotest::ShowPage(main, "地图美化"_gbk));
  const MapSkinEntry& map = *MapSkinAt(3);
  bool picked = false;
  for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
    driver::ClickListItem(main, "列表框EX3"_gbk, map.index);
    picked = driver::WaitUntil([&] { return driver::ListCurrentIndex(main, "列表框EX3"_gbk) == map.index; }, 3000);
  }
  ASSERT_TRUE(picked);
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main, "图片框EX2"_gbk) > 0; }, 5000));
  EXPECT_EQ(e2e::ScreenshotAndCheck(main, MainWindowPage::MapSkinPage, L"e2e-map-preview.png"),
            std::vector<std::string>{});
  EXPECT_TRUE(driver::FolderNames(archives).empty());  // a pick downloads nothing

  // 修改: the download window comes up, modal, and the box ends it. (In
  // Wine's virtual desktop a click now and then lands where the cursor was
  // before; a lost click opens nothing, so the player clicks again.)
  HWND window = nullptr;
  for (int attempt = 0; attempt < 3 && !window; ++attempt) {
    herotest::Activate(main);
    driver::ClickControl(main, "修改"_gbk);
    window = keldra.WaitForWindow(kDownloadTitle, 4000);
  }
  ASSERT_NE(window, nullptr) << "no download window";
  HWND box = driver::WaitForMessageBox("Orvane", keldra.Pid(), 30000);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowEnabled(main));  // modal while it shows
  Sleep(700);  // the box and the window painted, for the screenshot
  driver::SaveScreenshot(driver::ArtifactPath(L"e2e-map-downloaded.png"));
  EXPECT_EQ(driver::MessageBoxText(box), "修改成功！"_gbk);
  // Already in place while the box says so.
  EXPECT_TRUE(driver::ReadFileBytes(gameFile(map.fileName)) == driver::ReadFileBytes(driver::TestMapServerFile(map.index)));
  EXPECT_TRUE(driver::ReadFileBytes(gameFile("ClientZips.txt")) == driver::ClientZipsListWith(map.fileName));
  EXPECT_TRUE(driver::AnswerMessageBox(box));
  EXPECT_TRUE(driver::WaitUntilGone(window));
  EXPECT_TRUE(driver::WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 5000));
  EXPECT_EQ(driver::FolderNames(archives),
            (std::vector<std::wstring>{L"ClientZips.txt", GbkToWide(map.fileName)}));  // nothing half-written beside them

  // 恢复: the default list back, the downloaded map gone.
  // (A lost click shows no box; the player clicks again.)
  HWND restored = nullptr;
  for (int attempt = 0; attempt < 3 && !restored; ++attempt) {
    herotest::Activate(main);
    driver::ClickControl(main, "恢复"_gbk);
    restored = driver::WaitForMessageBox("提醒 :"_gbk, keldra.Pid(), 6000);
  }
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(driver::MessageBoxText(restored), "还原成功！"_gbk);
  EXPECT_TRUE(driver::AnswerMessageBox(restored));
  EXPECT_TRUE(driver::ReadFileBytes(gameFile("ClientZips.txt")) == driver::DefaultClientZipsList());
  EXPECT_EQ(driver::FolderNames(archives), std::vector<std::wstring>{L"ClientZips.txt"});

  EXPECT_EQ(driver::CloseWithCloseButton(keldra, main), 0);
  driver::SetInstallPath(std::nullopt);
}

}  // namespace
