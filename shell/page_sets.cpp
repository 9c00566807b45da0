#include "shell/page_sets.h"

#include <algorithm>
#include <cstdlib>

#include "combos/hero_page_layout.h"
#include "combos/hero_table.h"
#include "platform/gbk_literal.h"
#include "script/script_page_layout.h"
#include "shell/about_page_layout.h"
#include "shell/home_page_layout.h"
#include "skins/game_folder_row.h"
#include "skins/hud_page_layout.h"
#include "skins/map_page_layout.h"

namespace {

constexpr PageButton kPageButtons[] = {
    {"辅助首页"_gbk, "辅助首页"_gbk, 38, MainWindowPage::HomePage},
    {"界面美化"_gbk, "界面美化"_gbk, 120, MainWindowPage::HudSkinPage},
    {"地图美化"_gbk, "地图美化"_gbk, 202, MainWindowPage::MapSkinPage},
    {"英雄连招"_gbk, "英雄连招"_gbk, 284, MainWindowPage::HeroComboPage},
    {"自定连招"_gbk, "自定连招"_gbk, 366, MainWindowPage::CustomComboPage},
    {"版权介绍"_gbk, "关于助手"_gbk, 448, MainWindowPage::AboutPage},
    {"退出辅助"_gbk, "退出助手"_gbk, 530, std::nullopt},
};

bool Visual(kit::Kind kind) {
  return kind != kit::Kind::Timer && kind != kit::Kind::FileDialog && kind != kit::Kind::ZipControl;
}

// A page's set is the visible controls of its own rows (for the skin pages
// with the game-folder row), so a control joins its page where its row is
// written. The rows are built once; only their names are kept.
struct PageSets {
  std::vector<kit::ControlSpec> rows[kPageCount];
  std::vector<std::string_view> names[kPageCount];

  PageSets() {
    using enum MainWindowPage;
    // The frame's name does not matter here: only names are taken.
    AddHomePageRows(Of(HomePage), {});
    AddHudPageRows(Of(HudSkinPage), {});
    AddGameFolderRows(Of(HudSkinPage), {});
    AddMapPageRows(Of(MapSkinPage));
    AddGameFolderRows(Of(MapSkinPage), {});
    AddHeroPageRows(Of(HeroComboPage));
    AddScriptPageRows(Of(CustomComboPage));
    AddAboutPageRows(Of(AboutPage), nullptr);
    for (int page = 0; page < kPageCount; ++page) {
      for (const kit::ControlSpec& row : rows[page]) {
        if (Visual(row.kind)) names[page].push_back(row.name);
      }
    }
  }
  std::vector<kit::ControlSpec>& Of(MainWindowPage page) { return rows[static_cast<int>(page)]; }
};

const PageSets& Sets() {
  static const PageSets sets;
  return sets;
}

}  // namespace

std::span<const PageButton> PageButtonRow() { return kPageButtons; }

const PageButton& PageButtonOf(MainWindowPage page) {
  for (const PageButton& button : kPageButtons) {
    if (button.page == page) return button;
  }
  std::abort();  // every page has its button in the row
}

const PageButton& ExitButton() { return kPageButtons[std::size(kPageButtons) - 1]; }

std::span<const std::string_view> PageControlSet(MainWindowPage page) {
  return Sets().names[static_cast<int>(page)];
}

std::vector<std::string_view> HeroOptionControls(int firstHero, int lastHero) {
  std::vector<std::string_view> names;
  for (const HeroEntry& hero : HeroTable()) {
    if (hero.index < firstHero || hero.index > lastHero) continue;
    for (std::string_view name : hero.Controls()) names.push_back(name);
  }
  return names;
}

std::vector<std::string_view> HeroOptionControls() { return HeroOptionControls(1, kHeroCount); }

std::vector<std::string_view> PageControls() {
  std::vector<std::string_view> names;
  for (const PageButton& button : kPageButtons) {
    if (!button.page) continue;
    for (std::string_view name : PageControlSet(*button.page)) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  for (std::string_view name : HeroOptionControls()) names.push_back(name);
  return names;
}

std::vector<VisibilityWrite> PageVisibilityWrites(MainWindowPage page) {
  const std::span<const std::string_view> shown = PageControlSet(page);
  const std::vector<std::string_view> kept =
      page == MainWindowPage::HeroComboPage ? HeroOptionControls(1, kLastHeroKeptByHeroPageButton)
                                            : std::vector<std::string_view>{};
  std::vector<VisibilityWrite> writes;
  for (std::string_view name : PageControls()) {
    if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
    writes.push_back({name, std::find(shown.begin(), shown.end(), name) != shown.end()});
  }
  return writes;
}
