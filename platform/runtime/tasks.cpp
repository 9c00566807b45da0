// The queues of work handed to UI threads, and the one routine that drains
// them: a window's queue, woken by a message posted per task, and a thread's
// idle queue, woken by a thread timer (timers come last, after every sent or
// posted message, input and paint).
#include "platform/runtime/tasks.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/runtime/runtime.h"

namespace rt {
namespace {

using Task = std::function<void()>;

struct Queue {
  std::deque<Task> tasks;
  UINT_PTR idleTimer = 0;  // an idle queue's timer while it has tasks
};

// Never destroyed: a worker may post while the process ends.
std::mutex& QueueLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::map<HWND, Queue>& WindowQueues() {
  static auto* queues = new std::map<HWND, Queue>;
  return *queues;
}
std::map<DWORD, Queue>& IdleQueues() {
  static auto* queues = new std::map<DWORD, Queue>;
  return *queues;
}

// The one drain: takes the next task of the queue found by `find` under the
// lock (nothing when there is none), and runs it outside the lock, so that
// it may queue more. No exception may cross the system's dispatch; a task
// that failed leaves the program half done, which is a run-time error.
template <typename Find>
void RunNext(Find find) {
  Task task;
  {
    std::lock_guard lock(QueueLock());
    Queue* queue = find();
    if (!queue || queue->tasks.empty()) return;
    task = std::move(queue->tasks.front());
    queue->tasks.pop_front();
  }
  try {
    task();
  } catch (...) {
    EndOnRuntimeError();
  }
}

void CALLBACK RunNextIdleTask(HWND, UINT, UINT_PTR timer, DWORD) {
  RunNext([timer]() -> Queue* {
    auto& queues = IdleQueues();
    auto it = queues.find(GetCurrentThreadId());
    if (it != queues.end() && !it->second.tasks.empty()) return &it->second;
    // The tick after the last task stops the timer.
    KillTimer(nullptr, timer);
    if (it != queues.end()) queues.erase(it);
    return nullptr;
  });
}

}  // namespace

void OpenTaskQueue(HWND window) {
  std::lock_guard lock(QueueLock());
  WindowQueues().try_emplace(window);
}

void CloseTaskQueue(HWND window) {
  std::deque<Task> dropped;  // freed outside the lock
  std::lock_guard lock(QueueLock());
  auto it = WindowQueues().find(window);
  if (it == WindowQueues().end()) return;
  dropped = std::move(it->second.tasks);
  WindowQueues().erase(it);
}

bool PostToWindow(HWND window, std::function<void()> task) {
  if (!task) return false;
  std::lock_guard lock(QueueLock());
  auto it = WindowQueues().find(window);
  if (it == WindowQueues().end()) return false;  // gone: `task` is freed on return
  // Posting under the lock keeps the wakes in the order of the tasks; a post
  // never waits for the window's thread. The window exists meanwhile: its
  // queue is closed under this lock as it goes.
  it->second.tasks.push_back(std::move(task));
  if (PostMessageW(window, kMsgRunTask, 0, 0)) return true;
  // No wake for it (the window's message queue is full): dropped, and freed
  // on return as above.
  task = std::move(it->second.tasks.back());
  it->second.tasks.pop_back();
  return false;
}

void RunNextTask(HWND window) {
  RunNext([window]() -> Queue* {
    auto it = WindowQueues().find(window);
    return it == WindowQueues().end() ? nullptr : &it->second;
  });
}

void RunWhenIdle(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(QueueLock());
  Queue& queue = IdleQueues()[GetCurrentThreadId()];
  queue.tasks.push_back(std::move(task));
  // One timer per thread while it has tasks. (Below the minimum, the system
  // makes the period 10 ms.)
  if (!queue.idleTimer) queue.idleTimer = SetTimer(nullptr, 0, 0, RunNextIdleTask);
}

}  // namespace rt
