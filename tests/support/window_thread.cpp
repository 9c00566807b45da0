#include "tests/support/window_thread.h"

#include <utility>

namespace driver {

WindowThread::WindowThread(std::function<void()> setUp, std::function<void()> tearDown)
    : ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = std::thread([this, setUp = std::move(setUp), tearDown = std::move(tearDown)] { Run(setUp, tearDown); });
  WaitForSingleObject(ready_.Get(), 5000);
}

WindowThread::~WindowThread() {
  // A quit posted before the thread has its queue would be lost, and the
  // join would wait for ever.
  WaitForSingleObject(ready_.Get(), INFINITE);
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

void WindowThread::Run(const std::function<void()>& setUp, const std::function<void()>& tearDown) {
  threadId_ = GetCurrentThreadId();
  if (setUp) setUp();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here, for the quit
  SetEvent(ready_.Get());
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (tearDown) tearDown();
}

}  // namespace driver
