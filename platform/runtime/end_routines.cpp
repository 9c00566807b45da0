#include "platform/runtime/end_routines.h"

#include <algorithm>

namespace rt {

void EndRoutineList::Register(Routine routine) {
  if (!routine) return;
  std::lock_guard lock(mutex_);
  if (state_ != State::kWaiting) return;
  if (std::find(routines_.begin(), routines_.end(), routine) == routines_.end()) {
    routines_.push_back(routine);
  }
}

void EndRoutineList::RunOnce() {
  std::vector<Routine> toRun;
  {
    std::unique_lock lock(mutex_);
    if (state_ == State::kRunning) {
      if (runner_ == std::this_thread::get_id()) return;
      done_.wait(lock, [this] { return state_ == State::kDone; });
      return;
    }
    if (state_ == State::kDone) return;
    state_ = State::kRunning;
    runner_ = std::this_thread::get_id();
    toRun = routines_;
  }
  // The routines run without the lock: they may take a while and may end up
  // calling back into the run time.
  for (Routine routine : toRun) routine();
  {
    std::lock_guard lock(mutex_);
    state_ = State::kDone;
  }
  done_.notify_all();
}

bool EndRoutineList::HasRun() const {
  std::lock_guard lock(mutex_);
  return state_ == State::kDone;
}

}  // namespace rt
