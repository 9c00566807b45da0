#include "skins/map_page_layout.h"
#include "platform/gbk_literal.h"

void AddMapPageRows(std::vector<kit::ControlSpec>& rows) {
  using namespace map_page;
  using kit::Row;
  rows.insert(rows.end(), {
      Row(kMapList, 64, 104, 70, 208, "", kit::kHidden),
      Row(kPreview, 160, 104, 384, 208, "", kit::kHidden),
      Row(kApply, 240, 320, 100, 32, "确认修改"_gbk, kit::kHidden),
      Row(kRestore, 344, 320, 100, 32, "还原地图"_gbk, kit::kHidden),
  });
}
