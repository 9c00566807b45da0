#include "skins/map_page.h"

#include <windows.h>

#include <string>
#include <vector>

#include "data/blobs.h"
#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "skins/client_zips.h"
#include "skins/download_display.h"
#include "skins/download_records.h"
#include "skins/download_window_layout.h"
#include "skins/game_folder.h"
#include "skins/map_downloads.h"
#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

namespace {

void OnMapSkinListSelect(const MapPage& page) {
  const MapSkinEntry* map = MapSkinAt(page.mapList.CurrentIndex());
  if (!map) return;
  page.preview.SetPicture(EmbeddedBlob(map->preview));
}

void OnApplyMapButtonClick(const MapPage& page) {
  const MapSkinEntry* map = MapSkinAt(page.mapList.CurrentIndex());
  if (!map) return;
  const int row = map->index;
  // Modal: returns once the download window is gone.
  rt::LoadWindow(DownloadWindowLayout(row), [row](kit::Window& window) { OnDownloadWindowCreated(row, window); },
                 true);
}

void OnRestoreMapButtonClick() {
  const FileProblem list = WriteClientZipsList(BlobId::ClientZipsDefault);
  // Numbered copies (城市之风(1).zip) are not the maps' own names and stay;
  // a missing archive is no failure.
  std::vector<ArchiveLeft> left;
  for (const MapSkinEntry& map : MapSkinTable()) {
    const std::string path = MapLocalFile(GameFolderPath(), map);
    if (!rt::RemoveFile(path) && rt::PathExists(path)) left.push_back({map.fileName, WhyUnchanged(path)});
  }
  kit::KitMessageBox(RestoreMessage(list, left), MB_ICONINFORMATION, "提醒 :"_gbk);
}

}  // namespace

void BindMapPage(const MapPage& page) {
  page.mapList.onItemChosen = [page] { OnMapSkinListSelect(page); };
  page.apply.onClick = [page] { OnApplyMapButtonClick(page); };
  page.restore.onClick = OnRestoreMapButtonClick;
}
