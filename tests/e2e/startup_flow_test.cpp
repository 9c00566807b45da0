// A player starts Keldra with the game installed (its InstallPath in the
// registry's 32-bit view, where the game's installer writes it): the main
// window opens on the home page alone, its pictures playing, the tray icon
// with a balloon in the taskbar, the three web pages opened, and no box to
// answer. The home page is screenshotted and checked region by region. Then
// the pages show the folder box holding the game folder and the three lists
// filled.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combos/hero_table.h"
#include "platform/gbk.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "shell/web_pages.h"
#include "skins/skin_tables.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

bool Contains(auto names, std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); }

// Every item of a list control against the texts it must hold, in order.
template <typename Table, typename Text>
void ExpectList(HWND main, std::string_view list, const Table& table, Text text) {
  ASSERT_EQ(driver::ListCount(main, list), static_cast<int>(table.size())) << list;
  int i = 0;
  for (const auto& row : table) {
    ++i;
    EXPECT_EQ(driver::ListItemText(main, list, i), std::string(text(row))) << list << " item " << i;
  }
}

TEST(StartupFlow, KeldraOpensOnTheHomePageWithTheGameFolderTheListsTheTrayIconAndThePages) {
  driver::TempFolder temp(L"ke2");
  const std::wstring game = temp.Path() + L"\\\u82F1\u96C4\u8054\u76DF";  // 英雄联盟
  ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
  ASSERT_TRUE(driver::SetInstallPath(WideToGbk(game)));
  const std::wstring browserLog = temp.Path() + L"\\browser.log";
  driver::KeldraOptions options;
  options.environment = driver::StandInBrowserEnvironment(browserLog);

  driver::KeldraProcess keldra(options);
  ASSERT_TRUE(keldra.Started());
  HWND main = keldra.WaitForMainWindow();
  ASSERT_NE(main, nullptr);

  // The tray icon, and one of the two balloons (the shell shows one at a
  // time, each for some seconds: looked for first, as the player sees them
  // while the window comes up, before the slower reading of the lists).
  EXPECT_TRUE(driver::ShellHasTrayIcon(main));
  EXPECT_TRUE(driver::WaitUntil(
      [] {
        for (const std::string& t : driver::ShownBalloonTexts()) {
          if (t.find("Keldra1.8版本功能加载完成！"_gbk) != std::string::npos ||
              t.find("请大家赞助一下作者,谢谢各位,感谢！"_gbk) != std::string::npos) {
            return true;
          }
        }
        return false;
      },
      8000))
      << "no balloon of Keldra's";

  // Only the home page: its three controls shown, every other page control
  // hidden, its button bearing the selected look.
  const auto home = PageControlSet(MainWindowPage::HomePage);
  for (std::string_view name : PageControls()) EXPECT_EQ(driver::IsShown(main, name), Contains(home, name)) << name;
  for (const PageButton& b : PageButtonRow()) {
    EXPECT_EQ(driver::HasSelectedLook(main, b.name), b.page == MainWindowPage::HomePage) << b.name;
  }

  // The three pages, in their order (opened by the stand-in browser).
  const std::vector<std::string> pages(StartWebPages.begin(), StartWebPages.end());
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::StandInBrowserAddresses(browserLog).size() >= 3; }, 15000));
  EXPECT_EQ(driver::StandInBrowserAddresses(browserLog), pages);

  // The home pictures play: the first picture shows and its frames move on.
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::PictureFrameCount(main, "zuo1") > 1; }, 5000));
  const int frame = driver::PictureCurrentFrame(main, "zuo1");
  EXPECT_TRUE(driver::WaitUntil([&] { return driver::PictureCurrentFrame(main, "zuo1") != frame; }, 3000));

  // What the player sees, region by region.
  EXPECT_EQ(e2e::ScreenshotAndCheck(main, MainWindowPage::HomePage, L"e2e-startup-home.png"),
            std::vector<std::string>{});

  // Nothing asked the player anything.
  EXPECT_TRUE(driver::DialogsOf(keldra.Pid()).empty());

  // The folder box, exactly as the registry holds the folder; the HUD
  // skins, the maps and the champions, as the tables name them.
  ASSERT_TRUE(herotest::ShowPage(main, "界面美化"_gbk));
  EXPECT_EQ(driver::ControlText(main, "编辑框EX1"_gbk), WideToGbk(game));
  ExpectList(main, "列表框EX1"_gbk, HudSkinTable(), [](const HudSkinEntry& s) { return s.listText; });
  ASSERT_TRUE(herotest::ShowPage(main, "地图美化"_gbk));
  ExpectList(main, "列表框EX3"_gbk, MapSkinTable(), [](const MapSkinEntry& m) { return m.listText; });
  ASSERT_TRUE(herotest::ShowPage(main, "英雄连招"_gbk));
  ExpectList(main, "列表框EX2"_gbk, HeroTable(), [](const HeroEntry& h) { return h.title; });

  EXPECT_EQ(driver::CloseWithCloseButton(keldra, main), 0);
  driver::SetInstallPath(std::nullopt);
}

}  // namespace
