// The five map rows' download state (program-wide, built at start and torn
// down at the end in the declaration order of shell/globals.cpp), the
// notifier the download component calls, and the download window's
// handlers.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/download/download.h"

namespace kit {
class Window;
}
struct DownloadWindow;

struct MapDownloadState {
  std::unique_ptr<DownloadObject> object;  // built without a task
  std::unique_ptr<DownloadParams> params;  // the row's task record
  // Written by the notifier on the component's thread, read by the window's
  // timer on the UI thread: one atomic unit, never half a write.
  std::atomic<double> totalSize{0.0};
  // The task that set it: an end is judged against its own task's total
  // only (a total of 0 is an empty archive, not a missing announcement).
  std::atomic<int32_t> sizeTask{0};
  // The row's download window while it is loaded (kit windows outlive their
  // Win32 windows, so the notifier may keep it).
  std::atomic<kit::Window*> window{nullptr};
  // UI thread only: the window's ticks left to start a task that could not
  // start when the window was created; 0 once it has started.
  int startTicksLeft = 0;
};

// Row 1-5. The states live until the process ends; only what they hold is
// built and released.
MapDownloadState& MapDownloadRow(int row);

// The steps of the program-wide construction and tear-down.
void ConstructDownloadObject(int row);
void DestroyDownloadObject(int row);  // StopDownload, then the object
void ConstructDownloadParams(int row);
void DestroyDownloadParams(int row);

// The created event of row `row`'s download window: fills the row's record
// and starts its task (or, while the row's previous task is still letting go
// of the object, leaves the start to the window's timer).
void OnDownloadWindowCreated(int row, kit::Window& window);
void OnDownloadTimerTick(int row, const DownloadWindow& window);
bool OnDownloadWindowCanClose();
// What the component's notifier entry of row `row` hands on.
int32_t OnDownloadNotify(int row, int32_t code, int32_t connection, int32_t value, int32_t extra, int32_t task);
