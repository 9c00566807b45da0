// Page switching on the real Keldra.exe: each page button clicked as a player
// does, and every control of the window read back from outside, checked by the
// rules of switching: the page's own set shown, the other page controls
// hidden, the option controls of heroes 1-17 left as they were by the hero
// page button, every other control untouched, the selected look on the
// clicked button only, 退出辅助 never part of it. Screenshots of the six pages
// go to the build's artifacts.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "shell/main_window_layout.h"
#include "shell/page_sets.h"
#include "tests/support/hero_test_support.h"
#include "platform/gbk_literal.h"

namespace {

using namespace herotest;

bool Contains(const auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct Snapshot {
  std::map<std::string, bool> visible;   // every control that has a window
  std::map<std::string, bool> selected;  // the seven buttons of the row
};

Snapshot Take(HWND main) {
  const std::map<std::string, HWND> controls = driver::ControlWindows(main);
  Snapshot s;
  for (const auto& [name, hwnd] : controls) s.visible[name] = driver::IsShown(hwnd);
  for (const PageButton& b : PageButtonRow()) {
    s.selected[std::string(b.name)] = driver::HasSelectedLook(controls.at(std::string(b.name)));
  }
  return s;
}

// What one click of `page`'s button must have made of `before`: the rules
// it breaks, empty when it keeps them all.
std::vector<std::string> Violations(MainWindowPage page, const Snapshot& before, const Snapshot& after) {
  const auto shown = PageControlSet(page);
  const auto pageControls = PageControls();
  const auto keptByHeroButton = HeroOptionControls(1, 17);
  std::vector<std::string> broken;
  for (const auto& [name, visible] : after.visible) {
    if (Contains(shown, name)) {
      if (!visible) broken.push_back(name + " of the page is hidden");
    } else if (page == MainWindowPage::HeroComboPage && Contains(keptByHeroButton, name)) {
      if (visible != before.visible.at(name)) broken.push_back(name + " (heroes 1-17) was written");
    } else if (Contains(pageControls, name)) {
      if (visible) broken.push_back(name + " of another page shows");
    } else if (visible != before.visible.at(name)) {
      broken.push_back(name + " is not a page control, yet was written");
    }
  }
  for (const PageButton& b : PageButtonRow()) {
    if (after.selected.at(std::string(b.name)) != (b.page == page)) {
      broken.push_back(std::string(b.name) + (b.page == page ? " lacks" : " has") + " the selected look");
    }
  }
  if (!after.visible.at("退出辅助"_gbk)) broken.push_back("退出辅助 is hidden"_gbk);
  return broken;
}

class Pages : public KeldraTest {
 protected:
  void SetUp() override {
    KeldraTest::SetUp();
    Sleep(300);  // the first paint of every control
  }
  // Clicks the page's button and checks the result against the state before.
  // (A click on the page already shown changes little, so the rules, not a
  // change, tell when the click has been handled.)
  void Switch(MainWindowPage page) {
    const Snapshot before = Take(main_);
    ASSERT_TRUE(ShowPage(main_, PageButtonOf(page).name));
    std::vector<std::string> broken;
    driver::WaitUntil([&] { return (broken = Violations(page, before, Take(main_))).empty(); }, 3000, 50);
    EXPECT_EQ(broken, std::vector<std::string>{}) << PageButtonOf(page).name;
  }
  void Screenshot(const wchar_t* name) {
    Sleep(400);  // let the page paint
    EXPECT_TRUE(driver::SaveScreenshot(driver::ArtifactPath(name)));
  }
};

TEST_F(Pages, AfterStartOnlyTheHomePageShowsWithItsButtonSelected) {
  const Snapshot s = Take(main_);
  const auto home = PageControlSet(MainWindowPage::HomePage);
  const auto pageControls = PageControls();
  for (const kit::ControlSpec& c : MainWindowLayout().controls) {
    if (!s.visible.contains(c.name)) continue;
    SCOPED_TRACE(c.name);
    const bool expected = Contains(pageControls, c.name) ? Contains(home, c.name) : !(c.flags & kit::kHidden);
    EXPECT_EQ(s.visible.at(c.name), expected);
  }
  for (const PageButton& b : PageButtonRow()) {
    EXPECT_EQ(s.selected.at(std::string(b.name)), b.page == MainWindowPage::HomePage) << b.name;
  }
}

TEST_F(Pages, EachButtonShowsItsPageByTheRules) {
  using enum MainWindowPage;
  ASSERT_TRUE(CheckOption(main_, "小法"_gbk));  // hero 6; a check state switching must keep
  Switch(HomePage);
  Screenshot(L"page-1-home.png");
  Switch(HudSkinPage);
  Screenshot(L"page-2-hud-skins.png");
  const std::string folder = driver::ControlText(main_, "编辑框EX1"_gbk);
  Switch(MapSkinPage);  // the game-folder row stays, with its text
  EXPECT_EQ(driver::ControlText(main_, "编辑框EX1"_gbk), folder);
  Screenshot(L"page-3-map-skins.png");
  Switch(HeroComboPage);  // from another page: the list and picture only

  // The hero page button again, with a hero of 1-17 picked: its rows stay.
  ASSERT_TRUE(PickHero(main_, 2));
  Screenshot(L"page-4-hero-combos.png");
  Switch(HeroComboPage);
  EXPECT_TRUE(driver::IsShown(main_, "光速QA"_gbk));
  // ... and with a hero of 18-25 picked: its rows go, the pick stays.
  ASSERT_TRUE(PickHero(main_, 21));
  Switch(HeroComboPage);
  EXPECT_FALSE(driver::IsShown(main_, "VN"));
  EXPECT_EQ(driver::ListCurrentIndex(main_, "列表框EX2"_gbk), 21);
  ASSERT_TRUE(PickHero(main_, 13));

  Switch(CustomComboPage);  // hides the hero's rows with the page
  Screenshot(L"page-5-custom-combos.png");
  Switch(AboutPage);
  Screenshot(L"page-6-about.png");
  Switch(HeroComboPage);
  Switch(AboutPage);
  Switch(HomePage);
  EXPECT_TRUE(driver::IsChecked(main_, "小法"_gbk));
}

TEST_F(Pages, TheAboutPageShowsItsContent) {
  ASSERT_TRUE(ShowPage(main_, "版权介绍"_gbk));
  const std::pair<const char*, const char*> texts[] = {
      {"标签EX38"_gbk, "Keldra"}, {"标签EX39"_gbk, "1.8"},  {"标签EX40"_gbk, "支持一下作者"_gbk},
      {"标签EX41"_gbk, "QQ"},     {"标签EX42"_gbk, "微信"_gbk}, {"标签EX43"_gbk, "支付宝"_gbk},
      {"标签EX44"_gbk, "地图美化使用服务器下载,经济问题搞买了个便宜的,有时候会没有流量,请体谅,大家支持一下,谢谢大家！"_gbk},
  };
  for (const auto& [label, text] : texts) {
    EXPECT_TRUE(driver::IsShown(main_, label)) << label;
    EXPECT_EQ(driver::ControlText(main_, label), text) << label;
  }
  // Four lines of the author's text, and the four pictures drawn.
  const std::string author = driver::ControlText(main_, "标签EX22"_gbk);
  EXPECT_EQ(std::count(author.begin(), author.end(), '\n'), 3) << author;
  Sleep(300);
  for (const char* picture : {"图片框EX4"_gbk, "图片框EX5"_gbk, "图片框EX6"_gbk, "图片框EX7"_gbk}) {
    EXPECT_TRUE(driver::IsShown(main_, picture)) << picture;
    EXPECT_GT(driver::DistinctColours(driver::ScreenRectOf(main_, picture)), 2) << picture;
  }
}

}  // namespace
