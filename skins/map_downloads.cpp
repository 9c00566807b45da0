#include "skins/map_downloads.h"

#include <windows.h>

#include "platform/kit/kit.h"
#include "platform/kit/window_loading.h"
#include "platform/runtime/runtime.h"
#include "skins/client_zips.h"
#include "skins/download_display.h"
#include "skins/download_records.h"
#include "skins/game_folder.h"
#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

namespace {

// A download may start while the previous task of the same row is still
// freeing itself (it does so right after its notifier has returned); this
// long at most is waited for that.
constexpr int kPreviousTaskWaitMs = 2000;

MapDownloadState* Rows() {
  // Never destroyed: a download thread that outlives the tear-down may still
  // read its row.
  static auto* rows = new MapDownloadState[kMapSkinCount];
  return rows;
}

template <int Row>
int32_t DownloadNotifyEntry(int32_t code, int32_t connection, int32_t value, int32_t extra, int32_t task) {
  return OnDownloadNotify(Row, code, connection, value, extra, task);
}

constexpr DownloadNotifier kNotifyEntries[kMapSkinCount] = {
    DownloadNotifyEntry<1>, DownloadNotifyEntry<2>, DownloadNotifyEntry<3>,
    DownloadNotifyEntry<4>, DownloadNotifyEntry<5>,
};

}  // namespace

MapDownloadState& MapDownloadRow(int row) { return Rows()[row - 1]; }

void ConstructDownloadObject(int row) { MapDownloadRow(row).object = std::make_unique<DownloadObject>(); }

void DestroyDownloadObject(int row) {
  MapDownloadState& state = MapDownloadRow(row);
  if (!state.object) return;
  StopDownload(*state.object);
  state.object.reset();
}

void ConstructDownloadParams(int row) {
  MapDownloadRow(row).params = std::make_unique<DownloadParams>(DefaultDownloadParams());
}

void DestroyDownloadParams(int row) { MapDownloadRow(row).params.reset(); }

void OnDownloadWindowCreated(int row, kit::Window& window) {
  MapDownloadState& state = MapDownloadRow(row);
  const MapSkinEntry& map = *MapSkinAt(row);
  state.window = &window;
  window.onCanClose = OnDownloadWindowCanClose;
  window.Get<kit::Timer>("时钟"_gbk).onTick = [row] { OnDownloadTimerTick(row); };

  SetMapDownload(*state.params, MapAddress(map), MapLocalFile(GameFolderPath(), map), kNotifyEntries[row - 1]);
  // A window without a task could never close: wait for the previous task
  // of this row to free the object, and give up rather than hang.
  const ULONGLONG deadline = GetTickCount64() + kPreviousTaskWaitMs;
  while (!AddDownloadTask(*state.object, *state.params)) {
    if (GetTickCount64() >= deadline) {
      rt::DestroyWindowUnit(&window);
      return;
    }
    Sleep(10);
  }
}

void OnDownloadTimerTick(int row) {
  MapDownloadState& state = MapDownloadRow(row);
  kit::Window* window = state.window;
  if (!window || !state.object) return;
  window->Get<kit::Label>("标签EX1"_gbk).SetText(SpeedCaption(GetDownloadSpeed(*state.object)));
  window->Get<kit::Progressbar>("进度条EX1"_gbk)
      .SetPosition(ProgressPercent(GetDownloadedBytes(*state.object), state.totalSize.load()));
}

bool OnDownloadWindowCanClose() {
  rt::RuntimeMessageBox("正在下载不能关闭！"_gbk, 0);
  return false;
}

int32_t OnDownloadNotify(int row, int32_t code, int32_t connection, int32_t value, int32_t extra, int32_t task) {
  MapDownloadState& state = MapDownloadRow(row);
  switch (code) {
    case DownloadSizeKnown:
      state.totalSize.store(static_cast<double>(value));
      break;
    case DownloadEnded: {
      const DownloadEnd end = JudgeDownloadEnd(extra, value, state.totalSize.load());
      // At a stop the program is ending: no box, and the window goes with it.
      if (end == DownloadEnd::kStopped) break;
      if (end == DownloadEnd::kInstalled) {
        WriteClientZipsList(MapSkinAt(row)->clientZips);
        kit::KitMessageBox("修改成功！"_gbk, MB_ICONINFORMATION, "Orvane");
      } else {
        // The component has removed the partial file; the list is as it was.
        kit::KitMessageBox(DownloadFailureText(extra), MB_ICONINFORMATION, "Orvane");
      }
      rt::DestroyWindowUnit(state.window);
      break;
    }
    default:
      break;  // DownloadTargetExists: 0 takes the next numbered name
  }
  return 0;
}
