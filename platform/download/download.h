// The HTTP download component: a download object runs at most one task at a
// time, fetching an http:// address into a local file over several parallel
// connections (each asking for its own part with Range), on threads of its
// own, and reports to the task's notifier (download_params.h).
//
// A task is over when every connection has finished or one has failed. Its
// notifier then gets DownloadEnded (value: bytes received, extra: how it
// ended), and only after the notifier has returned is the object free for
// the next task.
//
// The bytes go to a temporary file beside the target
// (rt::CreateTemporaryBeside), which takes the target's name only once the
// whole file is in: a task that does not end complete, or a program that
// ends mid-download, leaves nothing under the target's name, and the
// temporary goes with the task (or, after a killed run, before the next
// temporary in that folder).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/download/download_params.h"

namespace download {
struct Slot;

// The bounds of download_params.h, as tasks take them when they start.
struct Limits {
  int64_t maxFileBytes = kDownloadMaxBytes;
  int32_t progressWindowMs = kDownloadProgressWindowMs;
  int64_t progressMinBytes = kDownloadProgressMinBytes;
};
// For tests, which cannot send a gigabyte or wait half a minute per case:
// the bounds of tasks added from now on. The program never calls it.
void SetLimitsForTests(const Limits& limits);
}  // namespace download

class DownloadObject {
 public:
  DownloadObject();
  // Stops a task still running, as StopDownload does.
  ~DownloadObject();
  DownloadObject(const DownloadObject&) = delete;
  DownloadObject& operator=(const DownloadObject&) = delete;

 private:
  // Shared with the running task, which frees itself from it when it ends.
  std::shared_ptr<download::Slot> slot_;
  friend bool AddDownloadTask(DownloadObject&, const DownloadParams&);
  friend int64_t GetDownloadSpeed(DownloadObject&);
  friend int64_t GetDownloadedBytes(DownloadObject&);
  friend void StopDownload(DownloadObject&);
};

// When the object holds no task: copies the record and starts the task;
// true. When it holds one: nothing; false.
bool AddDownloadTask(DownloadObject& object, const DownloadParams& params);
// Bytes received since the previous call on this object (the count restarts
// at each call); 0 without a task.
int64_t GetDownloadSpeed(DownloadObject& object);
// Bytes received so far by the object's task; 0 without a task.
int64_t GetDownloadedBytes(DownloadObject& object);
// Stops the running task (its connections end within 50 ms), waits for it up
// to member 11's milliseconds, and detaches it, so the object is free. A task
// that has not finished by then ends on its own later; once detached it
// starts no further notifier call (one already under way runs to its end).
// Nothing without a task.
void StopDownload(DownloadObject& object);
