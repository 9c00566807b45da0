// The HUD skin page's controls: the skin list and its preview in the shared
// frame, 替换 and 还原, and the ZIP control that extracts the packs; the
// game-folder row is shown with them. Names are written here only.
#pragma once
#include <string_view>
#include <vector>

#include "platform/gbk_literal.h"
#include "platform/kit/control_name.h"
#include "skins/game_folder_row.h"

namespace hud_page {
inline constexpr kit::Name<kit::Listbox> kSkinList{"列表框EX1"_gbk};
inline constexpr kit::Name<kit::Picture> kPreview{"图片框EX1"_gbk};
inline constexpr kit::Name<kit::Superbutton> kInstall{"替换"_gbk};
inline constexpr kit::Name<kit::Superbutton> kRestore{"还原"_gbk};
inline constexpr kit::Name<kit::ZipControl> kZip{"ZIP压缩1"_gbk};
}  // namespace hud_page

struct HudPage {
  kit::Listbox& skinList;
  kit::Picture& preview;
  kit::Superbutton& install;
  kit::Superbutton& restore;
  kit::ZipControl& zip;
  GameFolderRow folder;

  template <typename W>
  static HudPage In(const W& window) {
    using namespace hud_page;
    return {kit::Bind(window, kSkinList), kit::Bind(window, kPreview), kit::Bind(window, kInstall),
            kit::Bind(window, kRestore),  kit::Bind(window, kZip),     GameFolderRow::In(window)};
  }
};

// The page's own rows, hidden; the list and the preview lie in `frame`.
void AddHudPageRows(std::vector<kit::ControlSpec>& rows, std::string_view frame);
