#include "skins/game_folder_row.h"
#include "platform/gbk_literal.h"

void AddGameFolderRows(std::vector<kit::ControlSpec>& rows, std::string_view frame) {
  using namespace game_folder_row;
  using kit::Row;
  rows.insert(rows.end(), {
      Row(kCaption, 64, 61, 64, 25, "LOL目录："_gbk, kit::kHidden),
      Row(kFolderBox, 103, 9, 384, 25, "", kit::kHidden, frame),
      Row(kSearch, 494, 9, 65, 25, "自动搜索"_gbk, kit::kHidden, frame),
  });
}
