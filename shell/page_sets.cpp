#include "shell/page_sets.h"

#include <algorithm>
#include <cstdlib>

#include "combos/hero_table.h"
#include "platform/gbk_literal.h"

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

constexpr std::string_view kHomeControls[] = {"zuo1", "标签EX5"_gbk, "标签EX6"_gbk};
constexpr std::string_view kHudSkinControls[] = {
    "列表框EX1"_gbk, "图片框EX1"_gbk, "替换"_gbk, "还原"_gbk, "标签EX4"_gbk, "编辑框EX1"_gbk, "按钮EX1"_gbk,
};
constexpr std::string_view kMapSkinControls[] = {
    "列表框EX3"_gbk, "图片框EX2"_gbk, "修改"_gbk, "恢复"_gbk, "标签EX4"_gbk, "编辑框EX1"_gbk, "按钮EX1"_gbk,
};
constexpr std::string_view kHeroComboControls[] = {"列表框EX2"_gbk, "zuo2"};
constexpr std::string_view kCustomComboControls[] = {
    "编辑框_脚本编辑区"_gbk, "按键"_gbk, "编辑框EX2"_gbk, "编辑框EX3"_gbk, "编辑框EX4"_gbk, "编辑框EX5"_gbk,
    "标签EX54"_gbk, "标签EX55"_gbk, "标签EX56"_gbk, "标签EX57"_gbk, "标签EX58"_gbk,
    "标签EX59"_gbk, "标签EX60"_gbk, "标签EX61"_gbk, "标签EX62"_gbk, "标签EX63"_gbk,
    "按钮EX8"_gbk, "按钮EX9"_gbk, "按钮EX10"_gbk, "按钮EX11"_gbk, "按钮EX12"_gbk, "按钮EX13"_gbk, "按钮EX14"_gbk,
    "是否开启"_gbk,
};
constexpr std::string_view kAboutControls[] = {
    "标签EX22"_gbk, "标签EX38"_gbk, "标签EX39"_gbk, "标签EX40"_gbk, "标签EX41"_gbk, "标签EX42"_gbk, "标签EX43"_gbk, "标签EX44"_gbk,
    "图片框EX4"_gbk, "图片框EX5"_gbk, "图片框EX6"_gbk, "图片框EX7"_gbk,
};

}  // namespace

std::span<const PageButton> PageButtonRow() { return kPageButtons; }

const PageButton& PageButtonOf(MainWindowPage page) {
  for (const PageButton& button : kPageButtons) {
    if (button.page == page) return button;
  }
  std::abort();  // every page has its button in the row
}

std::span<const std::string_view> PageControlSet(MainWindowPage page) {
  switch (page) {
    case MainWindowPage::HomePage: return kHomeControls;
    case MainWindowPage::HudSkinPage: return kHudSkinControls;
    case MainWindowPage::MapSkinPage: return kMapSkinControls;
    case MainWindowPage::HeroComboPage: return kHeroComboControls;
    case MainWindowPage::CustomComboPage: return kCustomComboControls;
    case MainWindowPage::AboutPage: return kAboutControls;
  }
  return {};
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
