#include "shell/main_window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combos/hero_table.h"
#include "shell/page_sets.h"
#include "shell/web_pages.h"
#include "platform/gbk_literal.h"

namespace {

using kit::ControlSpec;
using kit::Kind;

class MainWindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const ControlSpec& c : layout_.controls) byName_[c.name] = &c;
  }
  const ControlSpec* Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
  }
  const ControlSpec& Get(std::string_view name) const {
    const ControlSpec* c = Find(name);
    if (!c) {
      ADD_FAILURE() << "no control " << name;
      static const ControlSpec none{};
      return none;
    }
    return *c;
  }

  const kit::WindowSpec layout_ = MainWindowLayout();
  std::map<std::string, const ControlSpec*> byName_;
};

bool NonVisual(Kind k) { return k == Kind::Timer || k == Kind::FileDialog || k == Kind::ZipControl; }

const std::set<std::string> kOutsideFrames = {"外形框_工具箱"_gbk, "外形框_支持"_gbk, "外形框_工具箱1"_gbk};

TEST_F(MainWindowLayoutTest, Window) {
  EXPECT_EQ(layout_.name, "MainWindow");
  EXPECT_EQ(layout_.title, "Keldra");
  EXPECT_EQ(layout_.x, 50);
  EXPECT_EQ(layout_.y, 50);
  EXPECT_EQ(layout_.w, 650);
  EXPECT_EQ(layout_.h, 452);
}

TEST_F(MainWindowLayoutTest, NamesAreUniqueAndParentsAreFramesBeforeTheirChildren) {
  EXPECT_EQ(byName_.size(), layout_.controls.size());
  std::set<std::string> seen;
  for (const ControlSpec& c : layout_.controls) {
    EXPECT_FALSE(c.name.empty());
    if (!c.parent.empty()) {
      const ControlSpec* parent = Find(c.parent);
      ASSERT_NE(parent, nullptr) << c.name;
      EXPECT_EQ(parent->kind, Kind::Shapeframe) << c.name;
      EXPECT_TRUE(seen.count(c.parent)) << c.name << " comes before its frame";
    }
    seen.insert(c.name);
  }
}

// Every control the pages, the hero table and the combo table name exists
// with its kind, and the layout holds nothing beyond those and the fixed
// controls.
TEST_F(MainWindowLayoutTest, EveryNamedControlExistsWithItsKind) {
  std::map<std::string, Kind> expected;
  auto expect = [&](Kind kind, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) expected[std::string(n)] = kind;
  };
  expect(Kind::Picture, {"zuo1", "图片框EX1"_gbk, "图片框EX2"_gbk, "zuo2", "图片框EX4"_gbk, "图片框EX5"_gbk, "图片框EX6"_gbk, "图片框EX7"_gbk});
  expect(Kind::Label, {"标签EX5"_gbk, "标签EX6"_gbk, "标签EX4"_gbk, "标签EX22"_gbk, "标签EX38"_gbk, "标签EX39"_gbk, "标签EX40"_gbk, "标签EX41"_gbk,
                       "标签EX42"_gbk, "标签EX43"_gbk, "标签EX44"_gbk, "标签EX1"_gbk, "标签EX2"_gbk, "标签EX3"_gbk});
  for (int n = 54; n <= 63; ++n) expected["标签EX"_gbk + std::to_string(n)] = Kind::Label;
  expect(Kind::Listbox, {"列表框EX1"_gbk, "列表框EX3"_gbk, "列表框EX2"_gbk});
  expect(Kind::Superbutton, {"替换"_gbk, "还原"_gbk, "修改"_gbk, "恢复"_gbk, "辅助首页"_gbk, "界面美化"_gbk, "地图美化"_gbk, "英雄连招"_gbk, "自定连招"_gbk,
                             "版权介绍"_gbk, "退出辅助"_gbk});
  expect(Kind::Editbox, {"编辑框EX1"_gbk, "编辑框_脚本编辑区"_gbk, "按键"_gbk, "编辑框EX2"_gbk, "编辑框EX3"_gbk, "编辑框EX4"_gbk, "编辑框EX5"_gbk});
  expect(Kind::Button, {"按钮EX1"_gbk});
  for (int n = 2; n <= 14; ++n) expected["按钮EX"_gbk + std::to_string(n)] = Kind::Button;
  expect(Kind::Choicebox, {"是否开启"_gbk});
  expect(Kind::Shapeframe, {"外形框_首页"_gbk, "外形框_工具箱"_gbk, "外形框_支持"_gbk, "外形框_工具箱1"_gbk});
  expect(Kind::Timer, {"时钟1"_gbk, "时钟2"_gbk});
  expect(Kind::FileDialog, {"通用对话框_脚本"_gbk});
  expect(Kind::ZipControl, {"ZIP压缩1"_gbk});
  for (const ComboOption& o : ComboOptionTable()) {
    expected[std::string(o.checkBox)] = Kind::Choicebox;
    expected[std::string(o.captionLabel)] = Kind::Label;
  }
  expected["标签EX19"_gbk] = Kind::Label;

  // Everything the page sets and the hero table name is among them.
  for (std::string_view n : PageControls()) EXPECT_TRUE(expected.count(std::string(n))) << n;
  for (const PageButton& b : PageButtonRow()) EXPECT_TRUE(expected.count(std::string(b.name))) << b.name;

  for (const auto& [name, kind] : expected) {
    const ControlSpec* c = Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->kind, kind) << name;
  }
  EXPECT_EQ(layout_.controls.size(), expected.size());
}

TEST_F(MainWindowLayoutTest, Places) {
  struct Case {
    std::string_view name;
    int x, y, w, h;
    std::string_view parent;
  };
  const Case cases[] = {
      {"辅助首页"_gbk, 38, 369, 82, 56, ""},
      {"版权介绍"_gbk, 448, 369, 82, 56, ""},
      {"退出辅助"_gbk, 530, 369, 82, 56, ""},
      {"外形框_首页"_gbk, 33, 52, 583, 310, ""},
      {"zuo1", 64, 95, 184, 220, ""},
      {"标签EX5"_gbk, 530, 253, 760, 26, kHomeFrame},
      {"标签EX6"_gbk, 248, 104, 328, 192, ""},
      {"列表框EX1"_gbk, 30, 54, 75, 208, kHomeFrame},
      {"图片框EX1"_gbk, 115, 40, 376, 208, kHomeFrame},
      {"编辑框EX1"_gbk, 103, 9, 384, 25, kHomeFrame},
      {"按钮EX1"_gbk, 494, 9, 65, 25, kHomeFrame},
      {"标签EX4"_gbk, 64, 61, 64, 25, ""},
      {"替换"_gbk, 232, 313, 100, 32, ""},
      {"还原"_gbk, 344, 313, 100, 32, ""},
      {"列表框EX3"_gbk, 64, 104, 70, 208, ""},
      {"图片框EX2"_gbk, 160, 104, 384, 208, ""},
      {"修改"_gbk, 240, 320, 100, 32, ""},
      {"恢复"_gbk, 344, 320, 100, 32, ""},
      {"列表框EX2"_gbk, 68, 61, 85, 286, ""},
      {"zuo2", 192, 198, 344, 151, ""},
      {"标签EX19"_gbk, 216, 152, 240, 40, ""},
      // Option rows: check box and caption label, with the odd ones out.
      {"R闪F"_gbk, 456, 66, 112, 25, ""},
      {"标签EX15"_gbk, 198, 66, 240, 26, ""},
      {"连招"_gbk, 456, 170, 112, 25, ""},
      {"瑞文Q后摇"_gbk, 464, 63, 112, 25, ""},
      {"标签EX16"_gbk, 200, 63, 240, 26, ""},
      {"流浪开启"_gbk, 456, 96, 112, 25, ""},
      {"标签EX10"_gbk, 192, 97, 240, 26, ""},
      {"小法"_gbk, 463, 96, 112, 25, ""},
      {"武器"_gbk, 464, 96, 112, 25, ""},
      {"标签EX9"_gbk, 200, 88, 240, 26, ""},
      {"卡特"_gbk, 464, 104, 112, 25, ""},
      {"标签EX25"_gbk, 200, 96, 240, 26, ""},
      {"石头人"_gbk, 464, 101, 112, 25, ""},
      {"亚索"_gbk, 464, 112, 112, 25, ""},
      {"VN", 464, 96, 112, 26, ""},
      {"标签EX45"_gbk, 200, 96, 240, 26, ""},
      {"标签EX46"_gbk, 192, 80, 240, 26, ""},
      {"火男消耗"_gbk, 464, 80, 112, 26, ""},
      {"标签EX48"_gbk, 192, 80, 240, 26, ""},
      {"标签EX49"_gbk, 200, 112, 240, 26, ""},
      {"蛇女秒杀"_gbk, 464, 112, 112, 26, ""},
      {"编辑框_脚本编辑区"_gbk, -1, -1, 152, 240, ""},
      {"标签EX63"_gbk, -1, -1, 328, 104, ""},
      {"标签EX38"_gbk, 216, 70, 216, 40, ""},
      {"标签EX39"_gbk, 439, 83, 27, 26, ""},
      {"标签EX22"_gbk, 200, 110, 240, 72, ""},
      {"标签EX44"_gbk, 44, 179, 564, 32, ""},
      {"图片框EX4"_gbk, 89, 216, 96, 100, ""},
      {"图片框EX7"_gbk, 470, 216, 96, 100, ""},
      {"标签EX40"_gbk, 93, 316, -1, 32, ""},
      {"标签EX43"_gbk, 474, 316, -1, 32, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlSpec& s = Get(c.name);
    if (c.x >= 0) {
      EXPECT_EQ(s.x, c.x);
    }
    if (c.y >= 0) {
      EXPECT_EQ(s.y, c.y);
    }
    if (c.w >= 0) {
      EXPECT_EQ(s.w, c.w);
    } else {
      EXPECT_TRUE(s.w == 88 || s.w == 89) << s.w;
    }
    EXPECT_EQ(s.h, c.h);
    EXPECT_EQ(s.parent, c.parent);
  }
}

TEST_F(MainWindowLayoutTest, InitialTexts) {
  std::string welcome;
  for (std::string line : {std::string("欢迎使用Keldra"_gbk), std::string("版本每次更新都会发布在博客"_gbk),
                           "博客:"_gbk + std::string(StartWebPages[2]), std::string("W7 W8 W10 请用管理员运行"_gbk),
                           std::string("使用连招时请将鼠标放在敌人身上"_gbk)}) {
    welcome += line + "\r\n\r\n";
  }
  welcome.pop_back();
  welcome.pop_back();
  const std::pair<std::string_view, std::string> cases[] = {
      {"辅助首页"_gbk, "辅助首页"_gbk},
      {"版权介绍"_gbk, "关于助手"_gbk},
      {"退出辅助"_gbk, "退出助手"_gbk},
      {"标签EX5"_gbk,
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
      {"按钮EX8"_gbk, "加入代码"_gbk},
      {"标签EX57"_gbk, "技能热键"_gbk},
      {"编辑框EX3"_gbk, "Q"},
      {"标签EX58"_gbk, "技能释放键"_gbk},
      {"按钮EX9"_gbk, "加入代码"_gbk},
      {"标签EX59"_gbk, "鼠标点击"_gbk},
      {"编辑框EX5"_gbk, "左键"_gbk},
      {"标签EX60"_gbk, "鼠标点击键"_gbk},
      {"按钮EX10"_gbk, "加入代码"_gbk},
      {"标签EX61"_gbk, "按键延迟"_gbk},
      {"编辑框EX4"_gbk, "100"},
      {"标签EX62"_gbk, "ms 1秒=1000ms"_gbk},
      {"按钮EX11"_gbk, "加入代码"_gbk},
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

  // Every option: its check box says 是否开启, its label carries the caption.
  for (const ComboOption& o : ComboOptionTable()) {
    EXPECT_EQ(Get(o.checkBox).text, "是否开启"_gbk) << o.checkBox;
    EXPECT_EQ(Get(o.captionLabel).text, o.caption) << o.captionLabel;
  }
  // The script dialog: Lua scripts only, first proposing 我的脚本.
  const ControlSpec& dialog = Get("通用对话框_脚本"_gbk);
  EXPECT_EQ(dialog.fileName, "我的脚本"_gbk);
  EXPECT_EQ(dialog.filter, "*.lua");
  EXPECT_EQ(dialog.defaultExt, "lua");
  // Timers wait for the start-up to give them a period.
  EXPECT_EQ(Get("时钟1"_gbk).period, 0);
  EXPECT_EQ(Get("时钟2"_gbk).period, 0);
  // The author label: four lines naming Orvane.
  const std::string& about = Get("标签EX22"_gbk).text;
  EXPECT_NE(about.find("Orvane"), std::string::npos);
  size_t breaks = 0;
  for (size_t p = about.find("\r\n"); p != std::string::npos; p = about.find("\r\n", p + 2)) ++breaks;
  EXPECT_EQ(breaks, 3u);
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

// Visible or not, every control must fit where it is shown: the window's
// client area, or its frame. The scrolling line is the exception: it is wider
// than its frame, which clips it. The tool and support frames lie outside
// the window, where they are never seen.
TEST_F(MainWindowLayoutTest, ControlsFitTheWindowOrTheirFrame) {
  for (const ControlSpec& c : layout_.controls) {
    SCOPED_TRACE(c.name);
    if (NonVisual(c.kind)) {
      EXPECT_TRUE(c.parent.empty());
      continue;
    }
    EXPECT_GT(c.w, 0);
    EXPECT_GT(c.h, 0);
    if (kOutsideFrames.count(c.name)) {
      EXPECT_TRUE(c.x >= kMainWindowWidth || c.y >= kMainWindowHeight);
      continue;
    }
    int areaW = kMainWindowWidth, areaH = kMainWindowHeight;
    if (!c.parent.empty()) {
      const ControlSpec& frame = Get(c.parent);
      areaW = frame.w;
      areaH = frame.h;
    }
    EXPECT_GE(c.x, 0);
    EXPECT_GE(c.y, 0);
    EXPECT_LE(c.y + c.h, areaH);
    if (c.name == "标签EX5"_gbk) {
      EXPECT_LT(c.x, areaW);  // starts inside, then runs leftwards through the frame
    } else {
      EXPECT_LE(c.x + c.w, areaW);
    }
  }
}

TEST_F(MainWindowLayoutTest, InitialStates) {
  std::set<std::string> pageControls;
  for (std::string_view n : PageControls()) pageControls.insert(std::string(n));
  const std::set<std::string> home = {"zuo1", "标签EX5"_gbk, "标签EX6"_gbk};
  for (const ControlSpec& c : layout_.controls) {
    SCOPED_TRACE(c.name);
    bool hidden = c.flags & kit::kHidden;
    EXPECT_EQ(hidden, pageControls.count(c.name) && !home.count(c.name));
    EXPECT_EQ(bool(c.flags & kit::kSelected), c.name == "辅助首页"_gbk);
    EXPECT_FALSE(c.flags & kit::kChecked);
    EXPECT_FALSE(c.flags & kit::kDisabled);
    EXPECT_EQ(bool(c.flags & kit::kKeyCapture), c.name == "编辑框EX2"_gbk || c.name == "编辑框EX3"_gbk);
    EXPECT_EQ(bool(c.flags & kit::kMultiline), c.name == "编辑框_脚本编辑区"_gbk);
  }
  size_t hiddenCount = 0;
  for (const ControlSpec& c : layout_.controls) hiddenCount += (c.flags & kit::kHidden) ? 1 : 0;
  EXPECT_EQ(hiddenCount, 126u);
}

struct Rect {
  int l, t, r, b;
};
Rect RectOf(const ControlSpec& c) { return {c.x, c.y, c.x + c.w, c.y + c.h}; }
bool Overlap(const Rect& a, const Rect& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

// The script page: a column on the left (heading, start line, editor), four
// rows on the right (label, box, label, button), the buttons and the switch
// under them, the notice at the bottom; nothing overlaps and all of it sits
// above the page buttons.
TEST_F(MainWindowLayoutTest, ScriptPageArrangement) {
  auto set = PageControlSet(MainWindowPage::CustomComboPage);
  std::vector<const ControlSpec*> controls;
  for (std::string_view n : set) controls.push_back(&Get(n));
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(controls[i]->parent.empty());
    EXPECT_LE(controls[i]->y + controls[i]->h, kPageButtonTop) << controls[i]->name;
    EXPECT_GE(controls[i]->y, 52) << controls[i]->name;  // below the title strip, inside the page frame
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(Overlap(RectOf(*controls[i]), RectOf(*controls[j])))
          << controls[i]->name << " / " << controls[j]->name;
    }
  }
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

// Within a hero's page each caption label stands left of its check box.
TEST_F(MainWindowLayoutTest, OptionLabelsStandLeftOfTheirCheckBoxes) {
  for (const ComboOption& o : ComboOptionTable()) {
    const ControlSpec& box = Get(o.checkBox);
    const ControlSpec& label = Get(o.captionLabel);
    EXPECT_LE(label.x + label.w, box.x) << o.checkBox;
    EXPECT_LE(std::abs(label.y - box.y), 8) << o.checkBox;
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
