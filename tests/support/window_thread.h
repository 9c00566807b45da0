// A thread of the test's own with a message loop, for windows and hooks that
// must answer while the test's thread waits or sends input: the stand-in
// game window, the input recorder's hooks and catching window.
#pragma once
#include <windows.h>

#include <functional>
#include <thread>

#include "platform/runtime/unique_handle.h"

namespace driver {

class WindowThread {
 public:
  // `setUp` runs on the new thread before its loop (windows made there
  // belong to it, hooks set there are called on it); `tearDown` after the
  // loop, on the same thread. Returns once `setUp` has run and the thread
  // can take messages (at most 5 s).
  explicit WindowThread(std::function<void()> setUp, std::function<void()> tearDown = nullptr);
  // Ends the loop and waits for the thread, `tearDown` included.
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

 private:
  void Run(const std::function<void()>& setUp, const std::function<void()>& tearDown);

  rt::UniqueHandle ready_;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace driver
