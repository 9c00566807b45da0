// A player with the game installed opens the map page, picks a map, sees
// its preview, clicks 修改 and watches the download window until the box
// says the map is in; the archive is in the game folder byte for byte and
// the game's archive list names it. Then 恢复 puts the default list back
// and takes the downloaded maps away. The maps come from the real nginx
// that the test run starts (the map_server fixture); the program is
// KeldraMapTest.exe, the shipped program with the server's address taken
// from KELDRA_TEST_MAP_SERVER.
//
// Then what goes wrong for players: a list the game keeps read-only, where
// neither button may say it succeeded, and a program killed in the middle of
// a download, which must leave nothing under the map's name for the next
// install to trip over.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "skins/download_window_layout.h"
#include "skins/skin_tables.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/http_test_server.h"
#include "tests/support/keldra_driver.h"
#include "tests/support/map_server.h"

namespace {

const wchar_t kDownloadTitle[] = L"\u4E0B\u8F7D\u4E2D....";  // 下载中....

// The player's steps on the map page of a running KeldraMapTest.exe.
class MapPlayer {
 public:
  MapPlayer(const std::string& server) {
    driver::KeldraOptions options;
    options.exe = driver::ProgramFolder() + L"KeldraMapTest.exe";
    options.environment = {{L"KELDRA_TEST_MAP_SERVER", GbkToWide(server)}};
    keldra_ = std::make_unique<driver::KeldraProcess>(options);
    main_ = keldra_->WaitForMainWindow();
    if (main_ && !herotest::ShowPage(main_, "地图美化"_gbk)) main_ = nullptr;
  }
  HWND Main() const { return main_; }
  driver::KeldraProcess& Process() { return *keldra_; }

  bool Pick(int row) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      driver::ClickListItem(main_, "列表框EX3"_gbk, row);
      if (driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, "列表框EX3"_gbk) == row; }, 3000)) return true;
    }
    return false;
  }
  // 修改 on the picked row: its download window (a lost click opens none, so
  // the player clicks again).
  HWND OpenDownload() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      herotest::Activate(main_);
      driver::ClickControl(main_, "修改"_gbk);
      if (HWND window = keldra_->WaitForWindow(kDownloadTitle, 4000)) return window;
    }
    return nullptr;
  }
  // The box that ends the download: its text, once OK has closed it and the
  // window with it.
  std::string AnswerDownloadBox(HWND window) {
    HWND box = driver::WaitForMessageBox("Orvane", keldra_->Pid(), 30000);
    if (!box) return "(no box)";
    std::string text = driver::MessageBoxText(box);
    EXPECT_TRUE(driver::AnswerMessageBox(box));
    EXPECT_TRUE(driver::WaitUntilGone(window));
    return text;
  }
  // 恢复 and the text of its box.
  std::string Restore() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      herotest::Activate(main_);
      driver::ClickControl(main_, "恢复"_gbk);
      if (HWND box = driver::WaitForMessageBox("提醒 :"_gbk, keldra_->Pid(), 6000)) {
        std::string text = driver::MessageBoxText(box);
        EXPECT_TRUE(driver::AnswerMessageBox(box));
        return text;
      }
    }
    return "(no box)";
  }

 private:
  std::unique_ptr<driver::KeldraProcess> keldra_;
  HWND main_ = nullptr;
};

// A game folder with its Game folder, set as the installed game.
class GameFolder {
 public:
  GameFolder() : folder_(L"kmf") {
    CreateDirectoryW(Archives().c_str(), nullptr);
    ok_ = driver::SetInstallPath(WideToGbk(folder_.Path()));
  }
  ~GameFolder() { driver::SetInstallPath(std::nullopt); }
  bool Ok() const { return ok_; }
  std::wstring Archives() const { return folder_.Path() + L"\\Game"; }
  std::wstring File(std::string_view gbkName) const { return Archives() + L"\\" + GbkToWide(gbkName); }
  std::vector<std::wstring> Names() const { return driver::FolderNames(Archives()); }

 private:
  driver::TempFolder folder_;
  bool ok_ = false;
};

bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
  CloseHandle(f);
  return ok;
}

bool IsOurTemporaryName(const std::wstring& name) {
  if (name.size() < 8 || name.rfind(L"~kd", 0) != 0 || name.substr(name.size() - 4) != L".tmp") return false;
  return std::all_of(name.begin() + 3, name.end() - 4, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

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

// The game keeps its list read-only: the map arrives, but the game would not
// load it, so 修改 must not say it succeeded; nor may 恢复, whose list is
// not written either. Neither touches the list. Once the list may be written
// again, both succeed as before.
TEST(MapFlow, AReadOnlyListMakesBothButtonsSayWhatFailedAndStaysAsItWas) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty()) << "the map_server fixture is not running";
  GameFolder game;
  ASSERT_TRUE(game.Ok());
  const MapSkinEntry& map = *MapSkinAt(3);
  const std::wstring list = game.File("ClientZips.txt");
  const std::vector<uint8_t> gamesOwn = {'A', 'a', 't', 'r', 'o', 'x', '.', 'z', 'i', 'p'};
  ASSERT_TRUE(WriteFileBytes(list, gamesOwn));
  ASSERT_TRUE(SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_READONLY));

  MapPlayer player(server);
  ASSERT_NE(player.Main(), nullptr);
  ASSERT_TRUE(player.Pick(map.index));
  HWND window = player.OpenDownload();
  ASSERT_NE(window, nullptr) << "no download window";
  std::string text = player.AnswerDownloadBox(window);
  EXPECT_EQ(text.find("成功"_gbk), std::string::npos) << text;
  EXPECT_NE(text.find("只读"_gbk), std::string::npos) << text;
  EXPECT_TRUE(driver::ReadFileBytes(list) == gamesOwn);
  // The archive itself came whole; only the list is missing it.
  EXPECT_TRUE(driver::ReadFileBytes(game.File(map.fileName)) ==
              driver::ReadFileBytes(driver::TestMapServerFile(map.index)));

  text = player.Restore();
  EXPECT_EQ(text.rfind("还原失败："_gbk, 0), 0u) << text;
  EXPECT_EQ(text.find("成功"_gbk), std::string::npos) << text;
  EXPECT_TRUE(driver::ReadFileBytes(list) == gamesOwn);
  EXPECT_EQ(game.Names(), std::vector<std::wstring>{L"ClientZips.txt"});  // the archive could go, and went

  ASSERT_TRUE(SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_NORMAL));
  window = player.OpenDownload();
  ASSERT_NE(window, nullptr) << "no download window";
  EXPECT_EQ(player.AnswerDownloadBox(window), "修改成功！"_gbk);
  EXPECT_TRUE(driver::ReadFileBytes(list) == driver::ClientZipsListWith(map.fileName));
  EXPECT_EQ(player.Restore(), "还原成功！"_gbk);
  EXPECT_TRUE(driver::ReadFileBytes(list) == driver::DefaultClientZipsList());
  EXPECT_EQ(game.Names(), std::vector<std::wstring>{L"ClientZips.txt"});
  EXPECT_EQ(driver::CloseWithCloseButton(player.Process(), player.Main()), 0);
}

// The program is killed (from outside, as the system or the player may) a
// few seconds into a download from a slow server: nothing is under the
// map's name, only a temporary file of ours. The next start installs the
// same map under its plain name, byte for byte, and the leftover goes.
TEST(MapFlow, AProgramKilledMidDownloadLeavesNoArchiveAndTheNextInstallTakesThePlainName) {
  GameFolder game;
  ASSERT_TRUE(game.Ok());
  const MapSkinEntry& map = *MapSkinAt(3);
  const std::string body = driver::TestBody(8u << 20);
  std::atomic<bool> slow{true};
  driver::HttpTestServer server([&](const driver::HttpRequestSeen& r, driver::HttpExchange& x) {
    // About 1 MB/s over five connections while slow: some 8 s in all.
    if (slow) driver::AnswerWithRangeSlowly(body, r, x, 2000, 10);
    else driver::AnswerWithRange(body, r, x);
  });
  {
    MapPlayer player(server.Address());
    ASSERT_NE(player.Main(), nullptr);
    ASSERT_TRUE(player.Pick(map.index));
    HWND window = player.OpenDownload();
    ASSERT_NE(window, nullptr) << "no download window";
    HWND bar = driver::FindControl(window, DownloadWindowLayout(map.index), "进度条EX1"_gbk);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(driver::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) >= 10; }, 20000));
    const LRESULT killedAt = SendMessageW(bar, PBM_GETPOS, 0, 0);
    player.Process().Terminate();
    ASSERT_FALSE(player.Process().Running());
    EXPECT_LT(killedAt, 90) << "the download was nearly over when the program was killed";
  }
  const std::vector<std::wstring> left = game.Names();
  EXPECT_FALSE(driver::FileExists(game.File(map.fileName)));
  ASSERT_EQ(left.size(), 1u);  // the killed run's temporary file, and nothing else
  EXPECT_TRUE(IsOurTemporaryName(left[0])) << WideToGbk(left[0]);

  slow = false;
  MapPlayer player(server.Address());
  ASSERT_NE(player.Main(), nullptr);
  ASSERT_TRUE(player.Pick(map.index));
  HWND window = player.OpenDownload();
  ASSERT_NE(window, nullptr) << "no download window";
  EXPECT_EQ(player.AnswerDownloadBox(window), "修改成功！"_gbk);
  EXPECT_TRUE(driver::ReadFileBytes(game.File(map.fileName)) == std::vector<uint8_t>(body.begin(), body.end()));
  EXPECT_TRUE(driver::ReadFileBytes(game.File("ClientZips.txt")) == driver::ClientZipsListWith(map.fileName));
  EXPECT_EQ(game.Names(), (std::vector<std::wstring>{L"ClientZips.txt", GbkToWide(map.fileName)}));
  EXPECT_EQ(driver::CloseWithCloseButton(player.Process(), player.Main()), 0);
}

}  // namespace
