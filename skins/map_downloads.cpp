#include "skins/map_downloads.h"

#include <windows.h>

#include "platform/kit/kit.h"
#include "platform/runtime/window_loading.h"
#include "platform/runtime/runtime.h"
#include "skins/client_zips.h"
#include "skins/download_display.h"
#include "skins/download_records.h"
#include "skins/download_window_layout.h"
#include "skins/game_folder.h"
#include "skins/skin_tables.h"
#include "platform/gbk_literal.h"

namespace {

// A download may start while the previous task of the same row is still
// freeing itself (it does so right after its notifier has returned): the
// window's timer tries again on each tick, this many times at most, before
// it tells the player and closes.
constexpr int kStartRetryTicks = 20;  // 2 s of 100 ms ticks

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
  const DownloadWindow controls = DownloadWindow::In(window);
  controls.timer.onTick = [row, controls] { OnDownloadTimerTick(row, controls); };

  SetMapDownload(*state.params, MapAddress(map), MapLocalFile(GameFolderPath(), map), kNotifyEntries[row - 1]);
  // A window without a task could never close: no wait here on the UI
  // thread, the timer retries.
  state.startTicksLeft = AddDownloadTask(*state.object, *state.params) ? 0 : kStartRetryTicks;
}

namespace {

// On a tick of a window whose task has not started yet: whether it runs now.
// Once the retries are used up the player is told and the window closes.
bool StartedOnTick(MapDownloadState& state) {
  if (AddDownloadTask(*state.object, *state.params)) {
    state.startTicksLeft = 0;
    return true;
  }
  if (--state.startTicksLeft > 0) return false;
  // Ticks that the box's own loop runs meanwhile find nothing left to start
  // and only show a speed of 0.
  kit::KitMessageBox(DownloadNotStartedText(), MB_ICONINFORMATION, "Orvane");
  rt::DestroyWindowUnit(state.window);
  return false;
}

}  // namespace

void OnDownloadTimerTick(int row, const DownloadWindow& window) {
  MapDownloadState& state = MapDownloadRow(row);
  if (!state.window || !state.object) return;
  if (state.startTicksLeft > 0 && !StartedOnTick(state)) return;
  window.speed.SetText(SpeedCaption(GetDownloadSpeed(*state.object)));
  window.bar.SetPosition(ProgressPercent(GetDownloadedBytes(*state.object), state.totalSize.load()));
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
      state.sizeTask = task;
      break;
    case DownloadEnded: {
      const DownloadEnd end = JudgeDownloadEnd(extra, value, state.totalSize.load(), state.sizeTask == task);
      // At a stop the program is ending: no box, and the window goes with it.
      if (end == DownloadEnd::kStopped) break;
      std::string text;
      if (end == DownloadEnd::kInstalled) {
        // The archive is in place; the game loads it only once it is listed.
        const FileProblem list = WriteClientZipsList(MapSkinAt(row)->clientZips);
        text = list == FileProblem::kNone ? std::string("修改成功！"_gbk) : ListNotWrittenText(list);
      } else {
        // The component has removed its temporary file; the list is as it was.
        text = DownloadFailureText(extra);
      }
      kit::KitMessageBox(text, MB_ICONINFORMATION, "Orvane");
      rt::DestroyWindowUnit(state.window);
      break;
    }
    default:
      break;  // DownloadTargetExists: 0 takes the next numbered name
  }
  return 0;
}
