// A player goes through every page button of the main window in turn and
// looks at each page as a player would use it (a skin, a map and a champion
// picked where the page shows a preview), then ends on the home page: each
// click shows that page's controls alone with the selected look on its
// button, and each page's screenshot (left in the build's artifacts) shows
// its texts as glyphs and its pictures drawn.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "tests/e2e/page_check.h"
#include "tests/support/hero_test_support.h"
#include "tests/support/keldra_driver.h"

namespace {

using namespace herotest;

bool Contains(auto names, std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); }

// The page's own controls shown, every other page's hidden (the hero rows
// are the hero list's business), the selected look on its button alone.
void ExpectOnly(HWND main, MainWindowPage page) {
  const auto shown = PageControlSet(page);
  const auto heroRows = HeroOptionControls();
  for (std::string_view name : PageControls()) {
    if (Contains(shown, name)) {
      EXPECT_TRUE(driver::IsShown(main, name)) << name;
    } else if (!Contains(heroRows, name)) {
      EXPECT_FALSE(driver::IsShown(main, name)) << name;
    }
  }
  for (const PageButton& b : PageButtonRow()) EXPECT_EQ(driver::HasSelectedLook(main, b.name), b.page == page) << b.name;
}

// Picks row `row` of a list as a player does, again when a click got lost.
bool Pick(HWND main, std::string_view list, int row) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    driver::ClickListItem(main, list, row);
    if (driver::WaitUntil([&] { return driver::ListCurrentIndex(main, list) == row; }, 3000)) return true;
  }
  return false;
}

using PagesFlow = KeldraTest;

TEST_F(PagesFlow, EveryPageButtonShowsItsPageAndEachPageLooksRight) {
  using enum MainWindowPage;
  struct Visit {
    MainWindowPage page;
    const wchar_t* screenshot;
  };
  const Visit visits[] = {
      {HudSkinPage, L"e2e-page-2-hud-skins.png"},    {MapSkinPage, L"e2e-page-3-map-skins.png"},
      {HeroComboPage, L"e2e-page-4-hero-combos.png"}, {CustomComboPage, L"e2e-page-5-custom-combos.png"},
      {AboutPage, L"e2e-page-6-about.png"},           {HomePage, L"e2e-page-1-home.png"},
  };
  for (const Visit& v : visits) {
    const PageButton& button = PageButtonOf(v.page);
    SCOPED_TRACE(std::string(button.name));
    ASSERT_TRUE(ShowPage(main_, button.name));
    ExpectOnly(main_, v.page);
    // What a player looks at on the page: the previews and the champion.
    if (v.page == HudSkinPage) {
      ASSERT_TRUE(Pick(main_, "列表框EX1"_gbk, 3));
    } else if (v.page == MapSkinPage) {
      ASSERT_TRUE(Pick(main_, "列表框EX3"_gbk, 2));
    } else if (v.page == HeroComboPage) {
      ASSERT_TRUE(PickHero(main_, 6));
    }
    EXPECT_EQ(e2e::ScreenshotAndCheck(main_, v.page, v.screenshot), std::vector<std::string>{});
  }
}

}  // namespace
