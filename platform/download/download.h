// The HTTP download component: a download object runs at most one task at a
// time, fetching an http:// address into a local file over several parallel
// connections (each asking for its own part with Range), on threads of its
// own, and reports to the task's notifier (download_params.h).
//
// A task is over when every connection has finished or one has failed. Its
// notifier then gets DownloadEnded (value: bytes received, extra: how it
// ended), and only after the notifier has returned is the object free for
// the next task. A task that did not end complete leaves no file behind.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/download/download_params.h"

namespace download {
struct Slot;
}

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
