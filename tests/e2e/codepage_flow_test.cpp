// A player on a Western Windows (code page 1252: this program runs in the
// test run's second Wine environment, of the C.UTF-8 locale) with the game
// installed in C:\腾讯游戏\英雄联盟 as the game's installer wrote it: the
// folder box shows exactly that folder, a HUD skin and a map install into
// it, and the tray balloon shows its Chinese text. The program converts its
// GBK texts itself, so none of this depends on the system's code page (the
// other flow tests run the same under 936).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "skins/hud_outcome.h"
#include "skins/skin_tables.h"
#include "tests/e2e/page_check.h"
#include "tests/e2e/screen_measure.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/hud_game_folder.h"
#include "tests/support/keldra_driver.h"
#include "tests/support/map_server.h"

namespace {

const wchar_t kGameParent[] = L"C:\\\u817E\u8BAF\u6E38\u620F";  // C:\腾讯游戏
const std::string kGameFolder = "C:\\腾讯游戏\\英雄联盟"_gbk;
const wchar_t kDownloadTitle[] = L"\u4E0B\u8F7D\u4E2D....";  // 下载中....

class CodePageFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Run anywhere else, these tests would prove nothing.
    ASSERT_EQ(GetACP(), 1252u) << "not a Western code page: run in the C.UTF-8 Wine environment";
    driver::RemoveTree(kGameParent);
    ASSERT_TRUE(CreateDirectoryW(kGameParent, nullptr));
    ASSERT_TRUE(driver::SetInstallPath(kGameFolder));
  }
  void TearDown() override {
    if (keldra_ && main_ && IsWindow(main_)) {
      EXPECT_EQ(driver::CloseWithCloseButton(*keldra_, main_), 0);
    }
    keldra_.reset();
    driver::SetInstallPath(std::nullopt);
    driver::RemoveTree(kGameParent);
  }
  void Start(driver::KeldraOptions options = {}) {
    keldra_.emplace(std::move(options));
    main_ = keldra_->WaitForMainWindow();
    ASSERT_NE(main_, nullptr);
  }
  // Clicks a list row until it is the current one (a click can get lost).
  bool Pick(std::string_view list, int row) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      driver::ClickListItem(main_, list, row);
      if (driver::WaitUntil([&] { return driver::ListCurrentIndex(main_, list) == row; }, 3000)) return true;
    }
    return false;
  }

  std::optional<driver::KeldraProcess> keldra_;
  HWND main_ = nullptr;
};

// Inside a balloon's window, clear of its rounded border.
e2e::Box BalloonBody(RECT r) {
  return e2e::Inset(e2e::Box{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                             static_cast<int>(r.bottom)},
                    6);
}

// The bands of rows with ink in `box` (pixels other than its most common
// colour) that are at least a glyph high, top to bottom.
std::vector<e2e::Box> TextLines(const e2e::Image& image, e2e::Box box) {
  box = e2e::Intersect(box, e2e::Box{0, 0, image.width, image.height});
  const uint32_t paper = e2e::CommonColour(image, box);
  std::vector<e2e::Box> lines;
  int top = -1;
  for (int y = box.top; y <= box.bottom; ++y) {
    bool ink = false;
    for (int x = box.left; y < box.bottom && x < box.right && !ink; ++x) ink = image.At(x, y) != paper;
    if (ink && top < 0) top = y;
    if (!ink && top >= 0) {
      if (y - top >= e2e::kGlyphMinimum) lines.push_back(e2e::Box{box.left, top, box.right, y});
      top = -1;
    }
  }
  return lines;
}

// The shown balloon of the shell that holds `text`, if one shows.
std::optional<driver::ShellTooltip> ShownBalloon(const std::string& text) {
  for (const driver::ShellTooltip& tip : driver::ShellTooltips()) {
    if (tip.shown && std::find(tip.tools.begin(), tip.tools.end(), text) != tip.tools.end()) return tip;
  }
  return std::nullopt;
}

TEST_F(CodePageFlow, TheGameFolderShowsAsStoredAndTheBalloonInChinese) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The two balloons come back to back, so the shell shows the second: its
  // text as the shell holds it, and on the screen its title and text as
  // glyphs, not as "?" marks or boxes (measured on a screenshot, which is
  // left in artifacts/ for people to see).
  const std::string text = "Keldra1.8版本功能加载完成！"_gbk;
  std::optional<driver::ShellTooltip> balloon;
  EXPECT_TRUE(driver::WaitUntil([&] { return (balloon = ShownBalloon(text)).has_value(); }, 10000, 100))
      << "no balloon shows " << text;
  if (balloon) {
    Sleep(300);  // drawn
    const std::wstring shot = driver::ArtifactPath(L"codepage-balloon.png");
    ASSERT_TRUE(driver::SaveScreenshot(shot));
    e2e::Image image;
    ASSERT_TRUE(e2e::LoadImage(shot, &image));
    // Its first two lines of glyph height are the title (beside the
    // information icon) and the text.
    const std::vector<e2e::Box> lines = TextLines(image, BalloonBody(balloon->rect));
    ASSERT_GE(lines.size(), 2u);
    const char* const expected[] = {"提示信息："_gbk, "Keldra1.8版本功能加载完成！"_gbk};
    for (size_t i = 0; i < 2; ++i) {
      const std::wstring wide = GbkToWide(expected[i]);
      const int distinct = static_cast<int>(std::set<wchar_t>(wide.begin(), wide.end()).size());
      const e2e::TextMeasure m = e2e::MeasureText(image, lines[i]);
      EXPECT_TRUE(e2e::ShowsText(m, distinct, true)) << expected[i] << ": " << m.distinctShapes
                                                    << " distinct shapes, " << m.distinctColumns << " columns";
    }
  }

  ASSERT_TRUE(herotest::ShowPage(main_, "界面美化"_gbk));
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), kGameFolder);
  ASSERT_TRUE(herotest::ShowPage(main_, "地图美化"_gbk));
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), kGameFolder);
}

TEST_F(CodePageFlow, AHudSkinInstallsIntoTheChineseGameFolder) {
  driver::HudGameFolder folder(kGameParent);
  ASSERT_TRUE(folder.Made());
  ASSERT_EQ(WideToGbk(folder.Game()), kGameFolder);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(herotest::ShowPage(main_, "界面美化"_gbk));
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), kGameFolder);
  ASSERT_TRUE(Pick("列表框EX1"_gbk, 4));
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main_, "图片框EX1"_gbk) > 0; }, 5000));
  // Every text of the page, the folder box's included, shows as glyphs.
  EXPECT_EQ(e2e::ScreenshotAndCheck(main_, MainWindowPage::HudSkinPage, L"codepage-hud.png"),
            std::vector<std::string>{});

  herotest::Activate(main_);
  driver::ClickControl(main_, "替换"_gbk);
  HWND box = driver::WaitForMessageBox(kHudMessageTitle, keldra_->Pid(), 20000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "替换成功！"_gbk);
  EXPECT_EQ(folder.Now(), driver::AfterInstall(folder.Stock(), *HudSkinAt(4)));
  EXPECT_TRUE(driver::AnswerMessageBox(box));
}

TEST_F(CodePageFlow, AMapInstallsIntoTheChineseGameFolder) {
  const std::string server = driver::TestMapServerAddress();
  ASSERT_FALSE(server.empty()) << "the map_server fixture is not running";
  const std::wstring archives = GbkToWide(kGameFolder) + L"\\Game";
  ASSERT_TRUE(CreateDirectoryW(GbkToWide(kGameFolder).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(archives.c_str(), nullptr));
  driver::KeldraOptions options;
  options.exe = driver::ProgramFolder() + L"KeldraMapTest.exe";
  options.environment = {{L"KELDRA_TEST_MAP_SERVER", GbkToWide(server)}};
  ASSERT_NO_FATAL_FAILURE(Start(options));

  ASSERT_TRUE(herotest::ShowPage(main_, "地图美化"_gbk));
  const MapSkinEntry& map = *MapSkinAt(2);
  ASSERT_TRUE(Pick("列表框EX3"_gbk, map.index));
  HWND window = nullptr;
  for (int attempt = 0; attempt < 3 && !window; ++attempt) {
    herotest::Activate(main_);
    driver::ClickControl(main_, "修改"_gbk);
    window = keldra_->WaitForWindow(kDownloadTitle, 4000);
  }
  ASSERT_NE(window, nullptr) << "no download window";
  HWND box = driver::WaitForMessageBox("Orvane", keldra_->Pid(), 30000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::MessageBoxText(box), "修改成功！"_gbk);
  EXPECT_TRUE(driver::ReadFileBytes(archives + L"\\" + GbkToWide(map.fileName)) ==
              driver::ReadFileBytes(driver::TestMapServerFile(map.index)));
  EXPECT_TRUE(driver::ReadFileBytes(archives + L"\\ClientZips.txt") == driver::ClientZipsListWith(map.fileName));
  EXPECT_TRUE(driver::AnswerMessageBox(box));
  EXPECT_TRUE(driver::WaitUntilGone(window));
  EXPECT_EQ(driver::FolderNames(archives), (std::vector<std::wstring>{L"ClientZips.txt", GbkToWide(map.fileName)}));
}

}  // namespace
