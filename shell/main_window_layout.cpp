#include "shell/main_window_layout.h"

#include <string>
#include <string_view>
#include <vector>

#include "combos/hero_table.h"
#include "shell/page_sets.h"
#include "shell/web_pages.h"
#include "platform/gbk_literal.h"

using kit::ControlSpec;
using kit::Kind;

namespace {

constexpr std::string_view kFrame = kHomeFrame;
constexpr uint32_t kPage = kit::kHidden;  // page controls start hidden ...
constexpr uint32_t kShown = 0;            // ... except the home page's

ControlSpec C(Kind kind, std::string_view name, int x = 0, int y = 0, int w = 0, int h = 0, std::string_view text = {},
              std::string_view parent = {}, uint32_t flags = 0) {
  ControlSpec c{};
  c.kind = kind;
  c.name = name;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.text = text;
  c.parent = parent;
  c.flags = flags;
  return c;
}

// Each line of the welcome text is followed by an empty line.
std::string WelcomeText() {
  const std::string lines[] = {
      "欢迎使用Keldra"_gbk,
      "版本每次更新都会发布在博客"_gbk,
      "博客:"_gbk + std::string(BlogAddress),
      "W7 W8 W10 请用管理员运行"_gbk,
      "使用连招时请将鼠标放在敌人身上"_gbk,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n\r\n";
  text.resize(text.size() - 2);  // the last line's empty line is the text's final CR LF
  return text;
}

void AddPageButtons(std::vector<ControlSpec>& controls) {
  for (const PageButton& button : PageButtonRow()) {
    uint32_t flags = button.page == MainWindowPage::HomePage ? uint32_t{kit::kSelected} : 0u;
    controls.push_back(C(Kind::Superbutton, button.name, button.left, kPageButtonTop, kPageButtonWidth,
                         kPageButtonHeight, button.caption, "", flags));
  }
}

// The frame shared by the pages and what lies inside it (places relative to
// the frame); the home page's scrolling line starts at the frame's right part
// and runs leftwards through it.
void AddHomeFrame(std::vector<ControlSpec>& controls) {
  controls.insert(controls.end(), {
      C(Kind::Shapeframe, kFrame, 33, 52, 583, 310),
      C(Kind::Listbox, "列表框EX1"_gbk, 30, 54, 75, 208, "", kFrame, kPage),
      C(Kind::Button, "按钮EX1"_gbk, 494, 9, 65, 25, "自动搜索"_gbk, kFrame, kPage),
      C(Kind::Label, "标签EX5"_gbk, 530, 253, 760, 26,
       "Keldra,美化功能只是修改游戏图片文件,英雄连招只是释放急需手速的连招,并不是外挂脚本,所以并不会导致任何封号问题。"_gbk,
       kFrame, kShown),
      C(Kind::Editbox, "编辑框EX1"_gbk, 103, 9, 384, 25, "", kFrame, kPage),
      C(Kind::Picture, "图片框EX1"_gbk, 115, 40, 376, 208, "", kFrame, kPage),
  });
}

void AddHomePage(std::vector<ControlSpec>& controls) {
  controls.insert(controls.end(), {
      C(Kind::Picture, "zuo1", 64, 95, 184, 220, "", "", kShown),
      C(Kind::Label, "标签EX6"_gbk, 248, 104, 328, 192, WelcomeText(), "", kShown),
  });
}

// The game-folder row (标签EX4 here, the box and its button in the frame)
// serves both skin pages.
void AddSkinPages(std::vector<ControlSpec>& controls) {
  controls.insert(controls.end(), {
      C(Kind::Label, "标签EX4"_gbk, 64, 61, 64, 25, "LOL目录："_gbk, "", kPage),
      C(Kind::Superbutton, "替换"_gbk, 232, 313, 100, 32, "确认修改"_gbk, "", kPage),
      C(Kind::Superbutton, "还原"_gbk, 344, 313, 100, 32, "确认还原"_gbk, "", kPage),
      C(Kind::Listbox, "列表框EX3"_gbk, 64, 104, 70, 208, "", "", kPage),
      C(Kind::Picture, "图片框EX2"_gbk, 160, 104, 384, 208, "", "", kPage),
      C(Kind::Superbutton, "修改"_gbk, 240, 320, 100, 32, "确认修改"_gbk, "", kPage),
      C(Kind::Superbutton, "恢复"_gbk, 344, 320, 100, 32, "还原地图"_gbk, "", kPage),
  });
}

// The hero list and picture, then every hero's option rows, all stacked in
// one area; the hero list decides whose rows are shown.
void AddHeroPage(std::vector<ControlSpec>& controls) {
  controls.insert(controls.end(), {
      C(Kind::Listbox, "列表框EX2"_gbk, 68, 61, 85, 286, "", "", kPage),
      C(Kind::Picture, "zuo2", 192, 198, 344, 151, "", "", kPage),
  });
  for (const HeroEntry& hero : HeroTable()) {
    for (const HeroOptionRow& row : hero.rows) {
      const ComboOption& option = row.Option();
      controls.push_back(C(Kind::Label, option.captionLabel, hero.LabelLeftOf(row), row.labelTop,
                           kOptionLabelWidth, kOptionLabelHeight, option.caption, "", kPage));
      controls.push_back(C(Kind::Choicebox, option.checkBox, hero.checkBoxLeft, row.checkBoxTop,
                           kOptionCheckBoxWidth, hero.CheckBoxHeight(), kOptionCheckBoxText, "", kPage));
    }
    for (const HeroExtraLabel& label : hero.extraLabels) {
      controls.push_back(C(Kind::Label, label.name, label.x, label.y, label.w, label.h,
                           label.text, "", kPage));
    }
  }
}

// Script page: the start line and the editor in a column on the left; on the
// right four rows (start key, skill key, mouse button, delay), each a label,
// a box, a label and an add button; under them the delete, load and save
// buttons and the run switch, and a notice at the bottom.
void AddScriptPage(std::vector<ControlSpec>& controls) {
  constexpr int kRowTop[] = {64, 98, 132, 166};
  controls.insert(controls.end(), {
      C(Kind::Label, "标签EX54"_gbk, 48, 60, 152, 22, "自定义连招编辑窗口"_gbk, "", kPage),
      C(Kind::Editbox, "按键"_gbk, 48, 86, 152, 24, "", "", kPage),
      C(Kind::Editbox, "编辑框_脚本编辑区"_gbk, 48, 116, 152, 240, "", "", kPage | kit::kMultiline),

      C(Kind::Label, "标签EX55"_gbk, 216, kRowTop[0] + 4, 64, 22, "启动热键"_gbk, "", kPage),
      C(Kind::Editbox, "编辑框EX2"_gbk, 284, kRowTop[0], 88, 26, "空格键"_gbk, "", kPage | kit::kKeyCapture),
      C(Kind::Label, "标签EX56"_gbk, 380, kRowTop[0] + 4, 104, 22, "连招启动键"_gbk, "", kPage),
      C(Kind::Button, "按钮EX8"_gbk, 492, kRowTop[0], 80, 26, "加入代码"_gbk, "", kPage),

      C(Kind::Label, "标签EX57"_gbk, 216, kRowTop[1] + 4, 64, 22, "技能热键"_gbk, "", kPage),
      C(Kind::Editbox, "编辑框EX3"_gbk, 284, kRowTop[1], 88, 26, "Q", "", kPage | kit::kKeyCapture),
      C(Kind::Label, "标签EX58"_gbk, 380, kRowTop[1] + 4, 104, 22, "技能释放键"_gbk, "", kPage),
      C(Kind::Button, "按钮EX9"_gbk, 492, kRowTop[1], 80, 26, "加入代码"_gbk, "", kPage),

      C(Kind::Label, "标签EX59"_gbk, 216, kRowTop[2] + 4, 64, 22, "鼠标点击"_gbk, "", kPage),
      C(Kind::Editbox, "编辑框EX5"_gbk, 284, kRowTop[2], 88, 26, "左键"_gbk, "", kPage),
      C(Kind::Label, "标签EX60"_gbk, 380, kRowTop[2] + 4, 104, 22, "鼠标点击键"_gbk, "", kPage),
      C(Kind::Button, "按钮EX10"_gbk, 492, kRowTop[2], 80, 26, "加入代码"_gbk, "", kPage),

      C(Kind::Label, "标签EX61"_gbk, 216, kRowTop[3] + 4, 64, 22, "按键延迟"_gbk, "", kPage),
      C(Kind::Editbox, "编辑框EX4"_gbk, 284, kRowTop[3], 88, 26, "100", "", kPage),
      C(Kind::Label, "标签EX62"_gbk, 380, kRowTop[3] + 4, 104, 22, "ms 1秒=1000ms"_gbk, "", kPage),
      C(Kind::Button, "按钮EX11"_gbk, 492, kRowTop[3], 80, 26, "加入代码"_gbk, "", kPage),

      C(Kind::Button, "按钮EX14"_gbk, 216, 206, 104, 28, "删除最后一条"_gbk, "", kPage),
      C(Kind::Button, "按钮EX13"_gbk, 328, 206, 80, 28, "读取连招"_gbk, "", kPage),
      C(Kind::Button, "按钮EX12"_gbk, 416, 206, 80, 28, "保存连招"_gbk, "", kPage),
      C(Kind::Choicebox, "是否开启"_gbk, 504, 206, 96, 28, "是否开启"_gbk, "", kPage),

      C(Kind::Label, "标签EX63"_gbk, 216, 244, 328, 104,
       "使用说明：\r\n"_gbk
       "1.在启动热键框按下一个键,点加入代码写入启动行；\r\n"_gbk
       "2.用下面三行加入按键、鼠标点击和延时代码；\r\n"_gbk
       "3.勾选是否开启,按启动热键即可运行连招。\r\n"_gbk
       "连招可保存为lua文件,下次读取后继续使用。"_gbk,
       "", kPage),
  });
}

void AddAboutPage(std::vector<ControlSpec>& controls) {
  controls.insert(controls.end(), {
      C(Kind::Label, "标签EX38"_gbk, 216, 70, 216, 40, "Keldra", "", kPage),
      C(Kind::Label, "标签EX39"_gbk, 439, 83, 27, 26, "1.8", "", kPage),
      C(Kind::Label, "标签EX22"_gbk, 200, 110, 240, 72,
       "本程序唯一作者：Orvane\r\n"_gbk
       "作者QQ：123456789\r\n"_gbk
       "用户一群：111111111\r\n"_gbk
       "用户二群：222222222"_gbk,
       "", kPage),
      C(Kind::Label, "标签EX44"_gbk, 44, 179, 564, 32,
       "地图美化使用服务器下载,经济问题搞买了个便宜的,有时候会没有流量,请体谅,大家支持一下,谢谢大家！"_gbk, "", kPage),
      C(Kind::Picture, "图片框EX4"_gbk, 89, 216, 96, 100, "", "", kPage),
      C(Kind::Picture, "图片框EX5"_gbk, 221, 216, 96, 100, "", "", kPage),
      C(Kind::Picture, "图片框EX6"_gbk, 349, 216, 96, 100, "", "", kPage),
      C(Kind::Picture, "图片框EX7"_gbk, 470, 216, 96, 100, "", "", kPage),
      C(Kind::Label, "标签EX40"_gbk, 93, 316, 89, 32, "支持一下作者"_gbk, "", kPage),
      C(Kind::Label, "标签EX41"_gbk, 227, 316, 88, 32, "QQ", "", kPage),
      C(Kind::Label, "标签EX42"_gbk, 353, 316, 88, 32, "微信"_gbk, "", kPage),
      C(Kind::Label, "标签EX43"_gbk, 474, 316, 88, 32, "支付宝"_gbk, "", kPage),
  });
}

// Controls that page switching never touches: a footer line, and the tool and
// support frames, which lie beyond the window's right edge and so are never
// seen.
void AddFixedControls(std::vector<ControlSpec>& controls) {
  constexpr std::string_view support = "外形框_支持"_gbk;
  controls.insert(controls.end(), {
      C(Kind::Label, "标签EX1"_gbk, 38, 428, 574, 20, "Keldra 1.8"),
      C(Kind::Shapeframe, "外形框_工具箱"_gbk, 660, 52, 200, 150, "工具箱"_gbk),
      C(Kind::Shapeframe, "外形框_支持"_gbk, 660, 212, 200, 190, "支持"_gbk),
      C(Kind::Label, "标签EX2"_gbk, 10, 8, 180, 20, "工具"_gbk, support),
      C(Kind::Button, "按钮EX2"_gbk, 10, 32, 85, 26, "工具1"_gbk, support),
      C(Kind::Button, "按钮EX3"_gbk, 105, 32, 85, 26, "工具2"_gbk, support),
      C(Kind::Button, "按钮EX4"_gbk, 10, 64, 85, 26, "工具3"_gbk, support),
      C(Kind::Label, "标签EX3"_gbk, 10, 100, 180, 20, "支持"_gbk, support),
      C(Kind::Button, "按钮EX5"_gbk, 10, 124, 85, 26, "支持1"_gbk, support),
      C(Kind::Button, "按钮EX6"_gbk, 105, 124, 85, 26, "支持2"_gbk, support),
      C(Kind::Button, "按钮EX7"_gbk, 10, 156, 85, 26, "支持3"_gbk, support),
      C(Kind::Shapeframe, "外形框_工具箱1"_gbk, 870, 52, 200, 150, "工具箱"_gbk),
  });
}

// Timers are created stopped (the start-up gives them their periods). The
// script page's file dialog offers Lua scripts only and first proposes
// "我的脚本"; its kind and title are set before each use.
void AddNonVisualControls(std::vector<ControlSpec>& controls) {
  ControlSpec dialog = C(Kind::FileDialog, "通用对话框_脚本"_gbk);
  dialog.filter = "*.lua";
  dialog.defaultExt = "lua";
  dialog.fileName = "我的脚本"_gbk;
  controls.insert(controls.end(), {
      C(Kind::Timer, "时钟1"_gbk),
      C(Kind::Timer, "时钟2"_gbk),
      dialog,
      C(Kind::ZipControl, "ZIP压缩1"_gbk),
  });
}

constexpr LayoutPicture kLayoutPictures[] = {
    {"图片框EX4"_gbk, AboutPicture(1)},
    {"图片框EX5"_gbk, AboutPicture(2)},
    {"图片框EX6"_gbk, AboutPicture(3)},
    {"图片框EX7"_gbk, AboutPicture(4)},
};

}  // namespace

kit::WindowSpec MainWindowLayout(BlobSource blobs) {
  kit::WindowSpec layout;
  layout.name = "MainWindow";
  layout.title = "Keldra";
  layout.x = 50;
  layout.y = 50;
  layout.w = kMainWindowWidth;
  layout.h = kMainWindowHeight;
  // Frames come before the controls they hold, and lie behind them.
  AddPageButtons(layout.controls);
  AddHomeFrame(layout.controls);
  AddHomePage(layout.controls);
  AddSkinPages(layout.controls);
  AddHeroPage(layout.controls);
  AddScriptPage(layout.controls);
  AddAboutPage(layout.controls);
  AddFixedControls(layout.controls);
  AddNonVisualControls(layout.controls);
  if (blobs) {
    for (const LayoutPicture& p : kLayoutPictures) {
      for (ControlSpec& c : layout.controls) {
        if (c.name == p.control) c.picture = blobs(p.picture);
      }
    }
  }
  return layout;
}

std::span<const LayoutPicture> MainWindowLayoutPictures() { return kLayoutPictures; }
