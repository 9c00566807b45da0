// The game-folder row that both skin pages show: its caption, the folder box
// (the HUD flows read the folder from it afresh at each use) and the
// 自动搜索 button. Its control names are written here only.
#pragma once
#include <string_view>
#include <vector>

#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"

namespace game_folder_row {
inline constexpr kit::Name<kit::Label> kCaption{"标签EX4"_gbk};
inline constexpr kit::Name<kit::Editbox> kFolderBox{"编辑框EX1"_gbk};
inline constexpr kit::Name<kit::Button> kSearch{"按钮EX1"_gbk};
}  // namespace game_folder_row

struct GameFolderRow {
  kit::Label& caption;
  kit::Editbox& folderBox;
  kit::Button& search;

  template <typename W>
  static GameFolderRow In(const W& window) {
    using namespace game_folder_row;
    return {kit::Bind(window, kCaption), kit::Bind(window, kFolderBox), kit::Bind(window, kSearch)};
  }
};

// The row, hidden; the box and the button lie in `frame`.
void AddGameFolderRows(std::vector<kit::ControlSpec>& rows, std::string_view frame);
