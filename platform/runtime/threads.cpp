#include <windows.h>

#include <deque>
#include <map>
#include <mutex>

#include "platform/runtime/runtime.h"

namespace rt {
namespace {

DWORD WINAPI RunRoutine(LPVOID routine) {
  // No exception may cross the system's thread start.
  try {
    reinterpret_cast<void (*)()>(routine)();
  } catch (...) {
    EndOnRuntimeError();
  }
  return 0;
}

// The tasks waiting for an idle turn, by thread, and each thread's timer.
struct IdleQueue {
  std::deque<std::function<void()>> tasks;
  UINT_PTR timer = 0;
};

std::mutex idleLock;
std::map<DWORD, IdleQueue> idleQueues;

void CALLBACK RunIdleTask(HWND, UINT, UINT_PTR timer, DWORD) {
  std::function<void()> task;
  {
    std::lock_guard lock(idleLock);
    auto it = idleQueues.find(GetCurrentThreadId());
    if (it == idleQueues.end() || it->second.tasks.empty()) {
      KillTimer(nullptr, timer);
      if (it != idleQueues.end()) idleQueues.erase(it);
      return;
    }
    task = std::move(it->second.tasks.front());
    it->second.tasks.pop_front();
  }
  // No exception may cross the system's timer call; a task that failed
  // leaves the program half done, which is a run-time error.
  try {
    task();
  } catch (...) {
    EndOnRuntimeError();
  }
}

}  // namespace

void RunWhenIdle(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(idleLock);
  IdleQueue& queue = idleQueues[GetCurrentThreadId()];
  queue.tasks.push_back(std::move(task));
  // One timer per thread while it has tasks; the tick after the last task
  // stops it. (Below the minimum, the system makes the period 10 ms.)
  if (!queue.timer) queue.timer = SetTimer(nullptr, 0, 0, RunIdleTask);
}

bool StartThread(void (*routine)()) {
  if (!routine) return false;
  // Nobody waits for these threads (they end with their routine or the
  // process), so the handle is closed at once.
  const UniqueHandle thread(CreateThread(nullptr, 0, RunRoutine, reinterpret_cast<LPVOID>(routine), 0, nullptr));
  return thread.Valid();
}

void CallRoutine(void (*routine)(const char* text), const std::string& text) {
  if (routine) routine(text.c_str());
}

}  // namespace rt
