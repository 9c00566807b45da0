#include "shell/main_window_layout.h"

#include <string_view>
#include <vector>

#include "combos/hero_page_layout.h"
#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"
#include "script/script_page_layout.h"
#include "shell/about_page_layout.h"
#include "shell/home_page_layout.h"
#include "shell/page_sets.h"
#include "skins/game_folder_row.h"
#include "skins/hud_page_layout.h"
#include "skins/map_page_layout.h"

using kit::ControlSpec;
using kit::Name;
using kit::Row;

namespace {

void AddPageButtons(std::vector<ControlSpec>& controls) {
  for (const PageButton& button : PageButtonRow()) {
    uint32_t flags = button.page == MainWindowPage::HomePage ? uint32_t{kit::kSelected} : 0u;
    controls.push_back(Row(Name<kit::Superbutton>{button.name}, button.left, kPageButtonTop, kPageButtonWidth,
                           kPageButtonHeight, button.caption, flags));
  }
}

// Controls that page switching never touches: a footer line, and the tool and
// support frames, which lie beyond the window's right edge and so are never
// seen.
void AddFixedControls(std::vector<ControlSpec>& controls) {
  constexpr Name<kit::Shapeframe> support{"外形框_支持"_gbk};
  controls.insert(controls.end(), {
      Row(Name<kit::Label>{"标签EX1"_gbk}, 38, 428, 574, 20, "Keldra 1.8"),
      Row(Name<kit::Shapeframe>{"外形框_工具箱"_gbk}, 660, 52, 200, 150, "工具箱"_gbk),
      Row(support, 660, 212, 200, 190, "支持"_gbk),
      Row(Name<kit::Label>{"标签EX2"_gbk}, 10, 8, 180, 20, "工具"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX2"_gbk}, 10, 32, 85, 26, "工具1"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX3"_gbk}, 105, 32, 85, 26, "工具2"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX4"_gbk}, 10, 64, 85, 26, "工具3"_gbk, 0, support.text),
      Row(Name<kit::Label>{"标签EX3"_gbk}, 10, 100, 180, 20, "支持"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX5"_gbk}, 10, 124, 85, 26, "支持1"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX6"_gbk}, 105, 124, 85, 26, "支持2"_gbk, 0, support.text),
      Row(Name<kit::Button>{"按钮EX7"_gbk}, 10, 156, 85, 26, "支持3"_gbk, 0, support.text),
      Row(Name<kit::Shapeframe>{"外形框_工具箱1"_gbk}, 870, 52, 200, 150, "工具箱"_gbk),
  });
}

}  // namespace

kit::WindowSpec MainWindowLayout(BlobSource blobs) {
  kit::WindowSpec layout;
  layout.name = "MainWindow";
  layout.title = "Keldra";
  layout.x = 50;
  layout.y = 50;
  layout.w = kMainWindowWidth;
  layout.h = kMainWindowHeight;
  std::vector<ControlSpec>& rows = layout.controls;
  // Frames come before the controls they hold, and lie behind them. Each
  // page adds its own rows; only the home page's are shown from creation.
  AddPageButtons(rows);
  rows.push_back(Row(Name<kit::Shapeframe>{kHomeFrame}, 33, 52, 583, 310));
  AddHomePageRows(rows, kHomeFrame);
  AddGameFolderRows(rows, kHomeFrame);
  AddHudPageRows(rows, kHomeFrame);
  AddMapPageRows(rows);
  AddHeroPageRows(rows);
  AddHeroOptionRows(rows);
  AddScriptPageRows(rows);
  AddAboutPageRows(rows, blobs);
  AddFixedControls(rows);
  return layout;
}

std::span<const LayoutPicture> MainWindowLayoutPictures() { return AboutPagePictures(); }
