// The map skin page's controls: the map list, its preview, 修改 and 恢复;
// the game-folder row is shown with them. Names are written here only.
#pragma once
#include <vector>

#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"

namespace map_page {
inline constexpr kit::Name<kit::Listbox> kMapList{"列表框EX3"_gbk};
inline constexpr kit::Name<kit::Picture> kPreview{"图片框EX2"_gbk};
inline constexpr kit::Name<kit::Superbutton> kApply{"修改"_gbk};
inline constexpr kit::Name<kit::Superbutton> kRestore{"恢复"_gbk};
}  // namespace map_page

struct MapPage {
  kit::Listbox& mapList;
  kit::Picture& preview;
  kit::Superbutton& apply;
  kit::Superbutton& restore;

  template <typename W>
  static MapPage In(const W& window) {
    using namespace map_page;
    return {kit::Bind(window, kMapList), kit::Bind(window, kPreview), kit::Bind(window, kApply),
            kit::Bind(window, kRestore)};
  }
};

// The page's own rows, hidden.
void AddMapPageRows(std::vector<kit::ControlSpec>& rows);
