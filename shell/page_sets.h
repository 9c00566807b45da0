// The six pages of the main window, the row of buttons that chooses them, and
// which controls belong to each page. A page is shown by making its controls
// visible; nothing else records which page is current.
#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class MainWindowPage {
  HomePage,
  HudSkinPage,
  MapSkinPage,
  HeroComboPage,
  CustomComboPage,
  AboutPage,
};
constexpr int kPageCount = 6;

// One SuperbuttonEx of the row under the pages.
struct PageButton {
  std::string_view name;     // layout name
  std::string_view caption;  // GBK
  int left;
  std::optional<MainWindowPage> page;  // empty: the button that ends the program
};
constexpr int kPageButtonTop = 369;
constexpr int kPageButtonWidth = 82;
constexpr int kPageButtonHeight = 56;

// The seven buttons from left to right: the six page buttons in page order,
// which is also the order in which their selected look is written, then the
// exit button.
std::span<const PageButton> PageButtonRow();
const PageButton& PageButtonOf(MainWindowPage page);
const PageButton& ExitButton();

// The controls that a page's button makes visible: the visible controls of
// the page's own layout rows (*_page_layout.h), for both skin pages with the
// game-folder row.
std::span<const std::string_view> PageControlSet(MainWindowPage page);

// The option check boxes, caption labels and extra labels of heroes
// firstHero..lastHero (1-25), hero by hero, each row's check box before its
// label. They belong to the hero page but are shown hero by hero, not by the
// page button.
std::vector<std::string_view> HeroOptionControls(int firstHero, int lastHero);
std::vector<std::string_view> HeroOptionControls();  // all 77
// The hero page button leaves the option controls of heroes 1 to this one as
// they are and hides those of the heroes after it.
constexpr int kLastHeroKeptByHeroPageButton = 17;

// Every control whose visibility page switching writes: the controls of the
// six sets, each once, then all hero option controls (129).
std::vector<std::string_view> PageControls();

// One visibility write of page switching.
struct VisibilityWrite {
  std::string_view control;
  bool visible;
  friend bool operator==(const VisibilityWrite&, const VisibilityWrite&) = default;
};

// What a page's button writes, each page control at most once: visible when
// in the page's set, hidden otherwise, except that the hero page button
// leaves the option controls of heroes 1-17 unwritten (they keep whatever
// the hero list last showed) and hides those of heroes 18-25.
std::vector<VisibilityWrite> PageVisibilityWrites(MainWindowPage page);
