// The main window's layout checked by what must hold of it: names, frames,
// where controls may lie, which start hidden, which overlap, and the few
// places and texts the program's design fixes. Coordinates the design leaves
// open (the script page's places) are checked only by these rules.
#include "shell/main_window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "combos/combo_table.h"
#include "combos/hero_table.h"
#include "platform/gbk_literal.h"
#include "shell/page_sets.h"
#include "shell/web_pages.h"

namespace {

using kit::ControlSpec;
using kit::Kind;

// The window, as the player knows it: 650 x 452, at 50,50; the kit draws its
// frame inside, so the client area is the whole window.
constexpr int kWindowWidth = 650;
constexpr int kWindowHeight = 452;

// Lies under the pages on purpose: the scrolling line is far wider than its
// frame, starts in the frame's right part and runs leftwards through it.
constexpr std::string_view kScrollingLine = "标签EX5"_gbk;
// Never seen: they lie beyond the window's area, and so do their children.
const std::set<std::string> kOutsideFrames = {"外形框_工具箱"_gbk, "外形框_支持"_gbk, "外形框_工具箱1"_gbk};

bool NonVisual(Kind k) { return k == Kind::Timer || k == Kind::FileDialog || k == Kind::ZipControl; }

struct Rect {
  int l = 0, t = 0, r = 0, b = 0;
  bool Overlaps(const Rect& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
  bool Contains(const Rect& o) const { return l <= o.l && t <= o.t && o.r <= r && o.b <= b; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.l << "," << r.t << ")-(" << r.r << "," << r.b << ")";
}

std::vector<std::string> Names(std::initializer_list<std::string_view> names) {
  return std::vector<std::string>(names.begin(), names.end());
}
// "标签EX" 54..63 and the like.
std::vector<std::string> Numbered(std::string_view stem, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(std::string(stem) + std::to_string(n));
  return names;
}

class MainWindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const ControlSpec& c : layout_.controls) byName_.emplace(c.name, &c);
  }
  const ControlSpec* Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
  }
  const ControlSpec& Get(std::string_view name) const {
    if (const ControlSpec* c = Find(name)) return *c;
    ADD_FAILURE() << "no control " << name;
    static const ControlSpec none{};
    return none;
  }
  size_t IndexOf(std::string_view name) const {
    for (size_t i = 0; i < layout_.controls.size(); ++i) {
      if (layout_.controls[i].name == name) return i;
    }
    return layout_.controls.size();
  }
  // A control's place in the window's client area: a child's place counts
  // from its frame.
  Rect InWindow(const ControlSpec& c) const {
    Rect r{c.x, c.y, c.x + c.w, c.y + c.h};
    size_t depth = 0;  // a loop of frames is the names test's fault to report, not a hang
    for (const ControlSpec* p = Find(c.parent); p && depth++ < layout_.controls.size(); p = Find(p->parent)) {
      r.l += p->x, r.r += p->x, r.t += p->y, r.b += p->y;
    }
    return r;
  }
  // What a control covers while the program runs: the scrolling line covers
  // its frame's whole width on its rows, the others their place.
  Rect Covered(const ControlSpec& c) const {
    Rect r = InWindow(c);
    if (c.name == kScrollingLine) {
      const Rect frame = InWindow(Get(c.parent));
      r.l = frame.l;
      r.r = frame.r;
    }
    return r;
  }
  // Every page draws on this frame, which stays visible whichever page is
  // shown: the area of the pages, above the row of page buttons.
  Rect PageArea() const { return InWindow(Get(kHomeFrame)); }

  const kit::WindowSpec layout_ = MainWindowLayout();
  std::map<std::string, const ControlSpec*> byName_;
};

TEST_F(MainWindowLayoutTest, Window) {
  EXPECT_EQ(layout_.name, "MainWindow");
  EXPECT_EQ(layout_.title, "Keldra");
  EXPECT_EQ(layout_.x, 50);
  EXPECT_EQ(layout_.y, 50);
  EXPECT_EQ(layout_.w, kWindowWidth);
  EXPECT_EQ(layout_.h, kWindowHeight);
  EXPECT_EQ(kMainWindowWidth, kWindowWidth);
  EXPECT_EQ(kMainWindowHeight, kWindowHeight);
}

TEST_F(MainWindowLayoutTest, NamesAreUniqueAndParentsAreFramesBeforeTheirChildren) {
  EXPECT_EQ(byName_.size(), layout_.controls.size()) << "a name given twice";
  std::set<std::string> seen;
  for (const ControlSpec& c : layout_.controls) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.name.empty());
    if (!c.parent.empty()) {
      const ControlSpec* parent = Find(c.parent);
      ASSERT_NE(parent, nullptr);
      EXPECT_EQ(parent->kind, Kind::Shapeframe);
      EXPECT_TRUE(seen.count(c.parent)) << "comes before its frame " << c.parent;
    }
    seen.insert(c.name);
  }
}

// The layout holds the row of page buttons, the 129 page controls, and the
// controls that page switching never writes, each of the kind its name
// gives: nothing else.
TEST_F(MainWindowLayoutTest, HoldsThePageButtonsThePageControlsAndTheFixedControlsOnly) {
  struct Fixed {
    std::vector<std::string> names;
    Kind kind;
    std::string_view parent;
  };
  const Fixed fixed[] = {
      {Names({kHomeFrame, "外形框_工具箱"_gbk, "外形框_支持"_gbk, "外形框_工具箱1"_gbk}), Kind::Shapeframe, ""},
      {Names({"标签EX1"_gbk}), Kind::Label, ""},
      {Numbered("按钮EX"_gbk, 2, 7), Kind::Button, "外形框_支持"_gbk},
      {Names({"标签EX2"_gbk, "标签EX3"_gbk}), Kind::Label, "外形框_支持"_gbk},
      {Names({"时钟1"_gbk, "时钟2"_gbk}), Kind::Timer, ""},
      {Names({"ZIP压缩1"_gbk}), Kind::ZipControl, ""},
      {Names({"通用对话框_脚本"_gbk}), Kind::FileDialog, ""},
  };
  std::map<std::string, int> roles;  // how many roles each layout name plays
  for (const Fixed& group : fixed) {
    for (const std::string& name : group.names) {
      SCOPED_TRACE(name);
      ++roles[name];
      const ControlSpec* c = Find(name);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->kind, group.kind);
      EXPECT_EQ(c->parent, group.parent);
    }
  }
  for (const PageButton& b : PageButtonRow()) ++roles[std::string(b.name)];
  for (auto name : PageControls()) ++roles[std::string(name)];

  for (const auto& [name, count] : roles) {
    EXPECT_EQ(count, 1) << name << " plays more than one role";
    EXPECT_NE(Find(name), nullptr) << name;
  }
  for (const ControlSpec& c : layout_.controls) EXPECT_EQ(roles.count(c.name), 1u) << c.name << " has no role";
}

// The kinds the design gives the controls of each page's set.
TEST_F(MainWindowLayoutTest, PageSetsHoldTheirControlsOfTheirKinds) {
  struct Group {
    MainWindowPage page;
    Kind kind;
    std::vector<std::string> names;
  };
  using P = MainWindowPage;
  std::vector<std::string> scriptBoxes = Names({"编辑框_脚本编辑区"_gbk, "按键"_gbk});
  for (const std::string& n : Numbered("编辑框EX"_gbk, 2, 5)) scriptBoxes.push_back(n);
  std::vector<std::string> aboutLabels = Numbered("标签EX"_gbk, 38, 44);
  aboutLabels.push_back("标签EX22"_gbk);
  const Group groups[] = {
      {P::HomePage, Kind::Picture, Names({"zuo1"})},
      {P::HomePage, Kind::Label, Names({"标签EX5"_gbk, "标签EX6"_gbk})},
      {P::HudSkinPage, Kind::Listbox, Names({"列表框EX1"_gbk})},
      {P::HudSkinPage, Kind::Picture, Names({"图片框EX1"_gbk})},
      {P::HudSkinPage, Kind::Superbutton, Names({"替换"_gbk, "还原"_gbk})},
      {P::HudSkinPage, Kind::Label, Names({"标签EX4"_gbk})},
      {P::HudSkinPage, Kind::Editbox, Names({"编辑框EX1"_gbk})},
      {P::HudSkinPage, Kind::Button, Names({"按钮EX1"_gbk})},
      {P::MapSkinPage, Kind::Listbox, Names({"列表框EX3"_gbk})},
      {P::MapSkinPage, Kind::Picture, Names({"图片框EX2"_gbk})},
      {P::MapSkinPage, Kind::Superbutton, Names({"修改"_gbk, "恢复"_gbk})},
      {P::MapSkinPage, Kind::Label, Names({"标签EX4"_gbk})},
      {P::MapSkinPage, Kind::Editbox, Names({"编辑框EX1"_gbk})},
      {P::MapSkinPage, Kind::Button, Names({"按钮EX1"_gbk})},
      {P::HeroComboPage, Kind::Listbox, Names({"列表框EX2"_gbk})},
      {P::HeroComboPage, Kind::Picture, Names({"zuo2"})},
      {P::CustomComboPage, Kind::Editbox, scriptBoxes},
      {P::CustomComboPage, Kind::Label, Numbered("标签EX"_gbk, 54, 63)},
      {P::CustomComboPage, Kind::Button, Numbered("按钮EX"_gbk, 8, 14)},
      {P::CustomComboPage, Kind::Choicebox, Names({"是否开启"_gbk})},
      {P::AboutPage, Kind::Label, aboutLabels},
      {P::AboutPage, Kind::Picture, Numbered("图片框EX"_gbk, 4, 7)},
  };
  for (int p = 0; p < kPageCount; ++p) {
    const MainWindowPage page = static_cast<MainWindowPage>(p);
    SCOPED_TRACE(p);
    std::multiset<std::string> expected, actual;
    for (const Group& g : groups) {
      if (g.page != page) continue;
      for (const std::string& name : g.names) {
        expected.insert(name);
        const ControlSpec* c = Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->kind, g.kind) << name;
      }
    }
    for (auto name : PageControlSet(page)) actual.insert(std::string(name));
    EXPECT_EQ(actual, expected);
  }
  // The hero options: check boxes and labels.
  for (auto name : HeroOptionControls()) {
    const ControlSpec& c = Get(name);
    EXPECT_EQ(c.kind, FindComboOption(name) ? Kind::Choicebox : Kind::Label) << name;
  }
}

// The page buttons stand in their row under the pages, in row order, with
// their captions; only the home page's bears the selected look at creation.
TEST_F(MainWindowLayoutTest, PageButtonsStandInTheirRowUnderThePages) {
  size_t previous = 0, placed = 0;
  for (const PageButton& b : PageButtonRow()) {
    SCOPED_TRACE(b.name);
    const ControlSpec& c = Get(b.name);
    EXPECT_EQ(c.kind, Kind::Superbutton);
    EXPECT_TRUE(c.parent.empty());
    EXPECT_EQ(c.x, b.left);
    EXPECT_EQ(c.y, kPageButtonTop);
    EXPECT_EQ(c.w, kPageButtonWidth);
    EXPECT_EQ(c.h, kPageButtonHeight);
    EXPECT_EQ(c.text, b.caption);
    EXPECT_EQ(bool(c.flags & kit::kSelected), b.page == MainWindowPage::HomePage);
    EXPECT_FALSE(c.flags & kit::kHidden);
    const size_t index = IndexOf(b.name);
    if (placed++ > 0) {
      EXPECT_GT(index, previous) << "out of row order";
    }
    previous = index;
  }
  EXPECT_EQ(kPageButtonTop, 369);
  EXPECT_LE(PageArea().b, kPageButtonTop) << "the pages reach into the button row";
}

// Every visible control lies where it can be seen: inside its frame, or
// inside the window's client area. The tool and support frames are the
// exception: they lie beyond the window (their children inside them). The
// scrolling line only starts inside its frame, which clips it.
TEST_F(MainWindowLayoutTest, VisibleControlsLieInsideTheirFrameOrTheWindow) {
  const Rect window{0, 0, kWindowWidth, kWindowHeight};
  for (const ControlSpec& c : layout_.controls) {
    SCOPED_TRACE(c.name);
    if (NonVisual(c.kind)) {
      EXPECT_TRUE(c.parent.empty());
      continue;
    }
    EXPECT_GT(c.w, 0);
    EXPECT_GT(c.h, 0);
    const Rect place{c.x, c.y, c.x + c.w, c.y + c.h};
    if (kOutsideFrames.count(c.name)) {
      EXPECT_FALSE(InWindow(c).Overlaps(window)) << InWindow(c);
      continue;
    }
    const ControlSpec* frame = Find(c.parent);
    const Rect area = frame ? Rect{0, 0, frame->w, frame->h} : window;
    if (c.name == kScrollingLine) {
      ASSERT_NE(frame, nullptr) << "the scrolling line runs through a frame";
      EXPECT_GE(c.x, 0);
      EXPECT_LT(c.x, area.r) << "starts inside its frame";
      EXPECT_GT(c.x, area.r / 2) << "starts in the frame's right part";
      EXPECT_GT(c.w, area.r) << "wider than its frame";
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.y + c.h, area.b);
      continue;
    }
    EXPECT_TRUE(area.Contains(place)) << place << " outside " << area;
  }
}

// Each page's controls are in the layout, start hidden except the home
// page's three, and lie in the page area above the row of page buttons.
TEST_F(MainWindowLayoutTest, PageControlsStartHiddenButTheHomePagesAndLieInThePageArea) {
  std::set<std::string> home, pageControls;
  for (auto name : PageControlSet(MainWindowPage::HomePage)) home.insert(std::string(name));
  for (auto name : PageControls()) pageControls.insert(std::string(name));
  EXPECT_EQ(home.size(), 3u);
  const Rect area = PageArea();
  for (const std::string& name : pageControls) {
    SCOPED_TRACE(name);
    const ControlSpec* c = Find(name);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(NonVisual(c->kind));
    EXPECT_EQ(bool(c->flags & kit::kHidden), !home.count(name));
    const Rect place = InWindow(*c);
    if (name == kScrollingLine) {
      EXPECT_TRUE(area.Contains(Covered(*c))) << Covered(*c);
    } else {
      EXPECT_TRUE(area.Contains(place)) << place << " outside " << area;
    }
  }
  // What page switching never writes is never hidden.
  for (const ControlSpec& c : layout_.controls) {
    if (!pageControls.count(c.name)) {
      EXPECT_FALSE(c.flags & kit::kHidden) << c.name;
    }
  }
}

TEST_F(MainWindowLayoutTest, InitialStates) {
  for (const ControlSpec& c : layout_.controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bool(c.flags & kit::kSelected), c.name == PageButtonOf(MainWindowPage::HomePage).name);
    EXPECT_FALSE(c.flags & kit::kChecked);
    EXPECT_FALSE(c.flags & kit::kDisabled);
    // The two key boxes show the name of the key pressed in them.
    EXPECT_EQ(bool(c.flags & kit::kKeyCapture), c.name == "编辑框EX2"_gbk || c.name == "编辑框EX3"_gbk);
    EXPECT_EQ(bool(c.flags & kit::kMultiline), c.name == "编辑框_脚本编辑区"_gbk);
  }
  // Timers wait for the start-up to give them a period.
  EXPECT_EQ(Get("时钟1"_gbk).period, 0);
  EXPECT_EQ(Get("时钟2"_gbk).period, 0);
}

// Overlaps that the design's own places make, each with its reason. Any
// other overlap of two controls shown together is a fault; each of these
// must still occur, so that the list stays true.
struct KnownOverlap {
  std::string_view a, b;
  const char* reason;
};
const KnownOverlap kKnownOverlaps[] = {
    {"zuo1", kScrollingLine,
     "the line runs at 305-331 in the window, through the home picture's last ten rows (95+220=315)"},
    {"标签EX13"_gbk, "标签EX14"_gbk,
     "hero 1's rows stand 25 pixels apart (tops 93 and 118) and caption labels are 26 high"},
    {"标签EX22"_gbk, "标签EX44"_gbk, "the author label ends at 110+72=182, the notice starts at 179"},
};
std::pair<std::string, std::string> Pair(std::string_view a, std::string_view b) {
  return a < b ? std::pair(std::string(a), std::string(b)) : std::pair(std::string(b), std::string(a));
}
bool Known(std::string_view a, std::string_view b) {
  return std::any_of(std::begin(kKnownOverlaps), std::end(kKnownOverlaps),
                     [&](const KnownOverlap& k) { return (k.a == a && k.b == b) || (k.a == b && k.b == a); });
}

// No two controls shown together overlap, unless one is the frame that holds
// the other. Shown together: a page's set; on the hero page the list and its
// picture with one hero's option controls at a time.
TEST_F(MainWindowLayoutTest, ControlsShownTogetherDoNotOverlap) {
  std::vector<std::vector<std::string>> shownTogether;
  for (int p = 0; p < kPageCount; ++p) {
    std::vector<std::string> names;
    for (auto name : PageControlSet(static_cast<MainWindowPage>(p))) names.push_back(std::string(name));
    if (static_cast<MainWindowPage>(p) != MainWindowPage::HeroComboPage) {
      shownTogether.push_back(names);
      continue;
    }
    for (const HeroEntry& hero : HeroTable()) {
      std::vector<std::string> withHero = names;
      for (auto name : HeroOptionControls(hero.index, hero.index)) withHero.push_back(std::string(name));
      shownTogether.push_back(withHero);
    }
  }
  std::set<std::pair<std::string, std::string>> seen;
  for (const std::vector<std::string>& names : shownTogether) {
    for (size_t i = 0; i < names.size(); ++i) {
      for (size_t j = i + 1; j < names.size(); ++j) {
        const ControlSpec& a = Get(names[i]);
        const ControlSpec& b = Get(names[j]);
        if (a.parent == b.name || b.parent == a.name) continue;
        if (!Covered(a).Overlaps(Covered(b))) continue;
        seen.insert(Pair(a.name, b.name));
        EXPECT_TRUE(Known(a.name, b.name)) << a.name << " " << Covered(a) << " overlaps " << b.name << " " << Covered(b);
      }
    }
  }
  for (const KnownOverlap& k : kKnownOverlaps) {
    EXPECT_TRUE(seen.count(Pair(k.a, k.b))) << k.a << " / " << k.b << " no longer overlap (" << k.reason << ")";
  }
}

// The option rows of each hero: a check box of the combo table, "是否开启",
// with its caption label to the left on the same row, the label carrying the
// option's caption; rows top to bottom in the tops' area of the page, one
// row not reaching into the next but by the known overlap.
TEST_F(MainWindowLayoutTest, HeroOptionRows) {
  const std::set<int> checkBoxLefts = {456, 463, 464}, labelLefts = {192, 198, 200};
  for (const HeroEntry& hero : HeroTable()) {
    SCOPED_TRACE(hero.title);
    std::vector<std::pair<const ControlSpec*, const ControlSpec*>> rows;
    for (const HeroOptionRow& row : hero.rows) {
      SCOPED_TRACE(row.checkBox);
      const ComboOption* option = FindComboOption(row.checkBox);
      ASSERT_NE(option, nullptr) << "a check box the combo table does not know";
      EXPECT_EQ(option->hero, hero.index);
      const ControlSpec& box = Get(option->checkBox);
      const ControlSpec& label = Get(option->captionLabel);
      EXPECT_EQ(box.kind, Kind::Choicebox);
      EXPECT_EQ(box.text, "是否开启"_gbk);
      EXPECT_EQ(label.kind, Kind::Label);
      EXPECT_EQ(label.text, option->caption);
      EXPECT_LE(label.x + label.w, box.x) << "the label stands left of its check box";
      EXPECT_LE(std::abs(label.y - box.y), 8) << "on the same row";
      EXPECT_EQ(box.w, 112);
      EXPECT_EQ(box.h, hero.index >= 21 ? 26 : 25);
      EXPECT_EQ(label.w, 240);
      EXPECT_EQ(label.h, 26);
      EXPECT_TRUE(checkBoxLefts.count(box.x)) << box.x;
      EXPECT_TRUE(labelLefts.count(label.x)) << label.x;
      for (int top : {box.y, label.y}) {
        EXPECT_GE(top, 63);
        EXPECT_LE(top, 170);
      }
      rows.push_back({&box, &label});
    }
    for (size_t i = 1; i < rows.size(); ++i) {
      const auto [upperBox, upperLabel] = rows[i - 1];
      const auto [box, label] = rows[i];
      EXPECT_LT(upperBox->y, box->y) << "rows from top to bottom";
      for (const ControlSpec* a : {upperBox, upperLabel}) {
        for (const ControlSpec* b : {box, label}) {
          if (Known(a->name, b->name)) continue;
          EXPECT_FALSE(InWindow(*a).Overlaps(InWindow(*b))) << a->name << " overlaps " << b->name;
        }
      }
    }
  }
  // Every option control is one of a row's two, or hero 2's note.
  const auto options = ComboOptionTable();
  for (auto name : HeroOptionControls()) {
    const bool inRow = std::any_of(options.begin(), options.end(), [&](const ComboOption& o) {
      return o.checkBox == name || o.captionLabel == name;
    });
    EXPECT_TRUE(inRow || name == "标签EX19"_gbk) << name;
  }
}

// Places the design fixes (left, top, width x height; children count from
// their frame). The script page's places are left open but for two sizes.
TEST_F(MainWindowLayoutTest, PlacesTheDesignFixes) {
  constexpr int kOpen = -1;
  struct Case {
    std::string_view name;
    int x, y, w, h;
    std::string_view parent = {};
    int otherWidth = kOpen;  // a second width that is as good
  };
  const Case cases[] = {
      {kHomeFrame, 33, 52, 583, 310},
      // Home page.
      {"zuo1", 64, 95, 184, 220},
      {kScrollingLine, 530, 253, 760, 26, kHomeFrame},
      {"标签EX6"_gbk, 248, 104, 328, 192},
      // HUD skin page and the game-folder row.
      {"列表框EX1"_gbk, 30, 54, 75, 208, kHomeFrame},
      {"图片框EX1"_gbk, 115, 40, 376, 208, kHomeFrame},
      {"编辑框EX1"_gbk, 103, 9, 384, 25, kHomeFrame},
      {"按钮EX1"_gbk, 494, 9, 65, 25, kHomeFrame},
      {"标签EX4"_gbk, 64, 61, 64, 25},
      {"替换"_gbk, 232, 313, 100, 32},
      {"还原"_gbk, 344, 313, 100, 32},
      // Map skin page.
      {"列表框EX3"_gbk, 64, 104, 70, 208},
      {"图片框EX2"_gbk, 160, 104, 384, 208},
      {"修改"_gbk, 240, 320, 100, 32},
      {"恢复"_gbk, 344, 320, 100, 32},
      // Hero page.
      {"列表框EX2"_gbk, 68, 61, 85, 286},
      {"zuo2", 192, 198, 344, 151},
      {"标签EX19"_gbk, 216, 152, 240, 40},
      // Script page.
      {"编辑框_脚本编辑区"_gbk, kOpen, kOpen, 152, 240},
      {"标签EX63"_gbk, kOpen, kOpen, 328, 104},
      // About page.
      {"标签EX38"_gbk, 216, 70, 216, 40},
      {"标签EX39"_gbk, 439, 83, 27, 26},
      {"标签EX22"_gbk, 200, 110, 240, 72},
      {"标签EX44"_gbk, 44, 179, 564, 32},
      {"图片框EX4"_gbk, 89, 216, 96, 100},
      {"图片框EX5"_gbk, 221, 216, 96, 100},
      {"图片框EX6"_gbk, 349, 216, 96, 100},
      {"图片框EX7"_gbk, 470, 216, 96, 100},
      {"标签EX40"_gbk, 93, 316, 88, 32, {}, 89},
      {"标签EX41"_gbk, 227, 316, 88, 32, {}, 89},
      {"标签EX42"_gbk, 353, 316, 88, 32, {}, 89},
      {"标签EX43"_gbk, 474, 316, 88, 32, {}, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlSpec& s = Get(c.name);
    if (c.x != kOpen) {
      EXPECT_EQ(s.x, c.x);
      EXPECT_EQ(s.y, c.y);
    }
    EXPECT_TRUE(s.w == c.w || s.w == c.otherWidth) << s.w;
    EXPECT_EQ(s.h, c.h);
    EXPECT_EQ(s.parent, c.parent);
  }
}

// Texts the design fixes, as the player reads them.
TEST_F(MainWindowLayoutTest, TextsTheDesignFixes) {
  // The welcome text's lines are separated by CR LF, each followed by an
  // empty line; the third names the blog that the start-up opens.
  std::string welcome;
  for (std::string line : {std::string("欢迎使用Keldra"_gbk), std::string("版本每次更新都会发布在博客"_gbk),
                           "博客:"_gbk + std::string(StartWebPages[2]), std::string("W7 W8 W10 请用管理员运行"_gbk),
                           std::string("使用连招时请将鼠标放在敌人身上"_gbk)}) {
    for (const std::string& part : {line, std::string()}) welcome += (welcome.empty() ? "" : "\r\n") + part;
  }
  const std::pair<std::string_view, std::string> cases[] = {
      {kScrollingLine,
       "Keldra,美化功能只是修改游戏图片文件,英雄连招只是释放急需手速的连招,并不是外挂脚本,所以并不会导致任何封号问题。"_gbk},
      {"标签EX6"_gbk, welcome},
      {"标签EX4"_gbk, "LOL目录："_gbk},
      {"按钮EX1"_gbk, "自动搜索"_gbk},
      {"编辑框EX1"_gbk, ""},
      {"替换"_gbk, "确认修改"_gbk},
      {"还原"_gbk, "确认还原"_gbk},
      {"修改"_gbk, "确认修改"_gbk},
      {"恢复"_gbk, "还原地图"_gbk},
      {"标签EX19"_gbk, "大笑设置为：L\r\n九头蛇放在1号位"_gbk},
      {"标签EX54"_gbk, "自定义连招编辑窗口"_gbk},
      {"按键"_gbk, ""},
      {"编辑框_脚本编辑区"_gbk, ""},
      {"标签EX55"_gbk, "启动热键"_gbk},
      {"编辑框EX2"_gbk, "空格键"_gbk},
      {"标签EX56"_gbk, "连招启动键"_gbk},
      {"标签EX57"_gbk, "技能热键"_gbk},
      {"编辑框EX3"_gbk, "Q"},
      {"标签EX58"_gbk, "技能释放键"_gbk},
      {"标签EX59"_gbk, "鼠标点击"_gbk},
      {"编辑框EX5"_gbk, "左键"_gbk},
      {"标签EX60"_gbk, "鼠标点击键"_gbk},
      {"标签EX61"_gbk, "按键延迟"_gbk},
      {"编辑框EX4"_gbk, "100"},
      {"标签EX62"_gbk, "ms 1秒=1000ms"_gbk},
      {"按钮EX14"_gbk, "删除最后一条"_gbk},
      {"按钮EX13"_gbk, "读取连招"_gbk},
      {"按钮EX12"_gbk, "保存连招"_gbk},
      {"是否开启"_gbk, "是否开启"_gbk},
      {"标签EX38"_gbk, "Keldra"},
      {"标签EX39"_gbk, "1.8"},
      {"标签EX44"_gbk, "地图美化使用服务器下载,经济问题搞买了个便宜的,有时候会没有流量,请体谅,大家支持一下,谢谢大家！"_gbk},
      {"标签EX40"_gbk, "支持一下作者"_gbk},
      {"标签EX41"_gbk, "QQ"},
      {"标签EX42"_gbk, "微信"_gbk},
      {"标签EX43"_gbk, "支付宝"_gbk},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(Get(name).text, text) << name;
  for (auto name : Numbered("按钮EX"_gbk, 8, 11)) EXPECT_EQ(Get(name).text, "加入代码"_gbk) << name;

  // The author label: four lines naming Orvane as the author.
  const std::string& about = Get("标签EX22"_gbk).text;
  EXPECT_NE(about.find("Orvane"), std::string::npos);
  size_t breaks = 0;
  for (size_t p = about.find("\r\n"); p != std::string::npos; p = about.find("\r\n", p + 2)) ++breaks;
  EXPECT_EQ(breaks, 3u);
  // The script dialog: Lua scripts only, first proposing 我的脚本.
  const ControlSpec& dialog = Get("通用对话框_脚本"_gbk);
  EXPECT_EQ(dialog.fileName, "我的脚本"_gbk);
  EXPECT_EQ(dialog.filter, "*.lua");
  EXPECT_EQ(dialog.defaultExt, "lua");
}

// The pages are settings of the build (placeholders on example domains by
// default); whatever they are set to, each reaches the browser as one plain
// http(s) address, and the third is the blog the home page names.
TEST(StartWebPages, ArePlainWebAddressesAndTheThirdIsTheBlog) {
  for (std::string_view page : StartWebPages) {
    EXPECT_TRUE(page.starts_with("https://") || page.starts_with("http://")) << page;
    EXPECT_EQ(page.find_first_of(" \t\"\\;"), std::string_view::npos) << page;
    EXPECT_GT(page.size(), std::string_view("https://x").size()) << page;
  }
  EXPECT_EQ(BlogAddress, StartWebPages[2]);
}

// The script page: a column on the left (heading, start line, editor), four
// rows on the right (label, box, label, button), the buttons and the switch
// under them, the notice at the bottom.
TEST_F(MainWindowLayoutTest, ScriptPageArrangement) {
  auto below = [&](std::string_view upper, std::string_view lower) {
    EXPECT_LE(Get(upper).y + Get(upper).h, Get(lower).y) << upper << " above " << lower;
  };
  auto leftOf = [&](std::string_view a, std::string_view b) {
    EXPECT_LE(Get(a).x + Get(a).w, Get(b).x) << a << " left of " << b;
  };
  below("标签EX54"_gbk, "按键"_gbk);
  below("按键"_gbk, "编辑框_脚本编辑区"_gbk);
  EXPECT_EQ(Get("按键"_gbk).x, Get("编辑框_脚本编辑区"_gbk).x);
  const std::string_view rows[4][4] = {
      {"标签EX55"_gbk, "编辑框EX2"_gbk, "标签EX56"_gbk, "按钮EX8"_gbk},
      {"标签EX57"_gbk, "编辑框EX3"_gbk, "标签EX58"_gbk, "按钮EX9"_gbk},
      {"标签EX59"_gbk, "编辑框EX5"_gbk, "标签EX60"_gbk, "按钮EX10"_gbk},
      {"标签EX61"_gbk, "编辑框EX4"_gbk, "标签EX62"_gbk, "按钮EX11"_gbk},
  };
  for (int r = 0; r < 4; ++r) {
    leftOf("编辑框_脚本编辑区"_gbk, rows[r][0]);
    for (int k = 0; k < 3; ++k) leftOf(rows[r][k], rows[r][k + 1]);
    if (r > 0) {
      for (int k = 0; k < 4; ++k) below(rows[r - 1][k], rows[r][k]);
    }
  }
  const std::string_view bottom[] = {"按钮EX14"_gbk, "按钮EX13"_gbk, "按钮EX12"_gbk, "是否开启"_gbk};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 4; ++c) below(rows[3][c], bottom[k]);
    if (k > 0) leftOf(bottom[k - 1], bottom[k]);
    below(bottom[k], "标签EX63"_gbk);
  }
}

// Stands in for the program's carried blocks: one distinct byte per block.
std::span<const uint8_t> FakeBlob(BlobId id) {
  static uint8_t bytes[1000];
  int n = static_cast<int>(id);
  bytes[n] = static_cast<uint8_t>(n);
  return {&bytes[n], 1};
}

TEST_F(MainWindowLayoutTest, AboutPicturesAreCarriedByTheLayout) {
  auto pictures = MainWindowLayoutPictures();
  ASSERT_EQ(pictures.size(), 4u);
  kit::WindowSpec withPictures = MainWindowLayout(FakeBlob);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pictures[i].control, "图片框EX"_gbk + std::to_string(4 + i));
    EXPECT_EQ(pictures[i].picture, AboutPicture(i + 1));
    EXPECT_EQ(Get(pictures[i].control).kind, Kind::Picture);
  }
  // Only those four get a picture, each its own block; without a source none does.
  for (const ControlSpec& c : withPictures.controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Get(c.name).picture.empty());
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const LayoutPicture& p) { return p.control == c.name; });
    if (it == pictures.end()) {
      EXPECT_TRUE(c.picture.empty());
    } else {
      EXPECT_EQ(c.picture.data(), FakeBlob(it->picture).data());
      EXPECT_EQ(c.picture.size(), 1u);
    }
  }
}

}  // namespace
