#include "skins/hud_page_layout.h"
#include "platform/gbk_literal.h"

void AddHudPageRows(std::vector<kit::ControlSpec>& rows, std::string_view frame) {
  using namespace hud_page;
  using kit::Row;
  rows.insert(rows.end(), {
      Row(kSkinList, 30, 54, 75, 208, "", kit::kHidden, frame),
      Row(kPreview, 115, 40, 376, 208, "", kit::kHidden, frame),
      Row(kInstall, 232, 313, 100, 32, "确认修改"_gbk, kit::kHidden),
      Row(kRestore, 344, 313, 100, 32, "确认还原"_gbk, kit::kHidden),
      Row(kZip),
  });
}
