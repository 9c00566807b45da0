// The list of routines that run when the program ends, whichever way it ends:
// the main thread after its message loop, or any thread through EndProgram.
#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

class EndRoutineList {
 public:
  using Routine = void (*)();

  // Adds a routine; a routine already listed, or a null one, is ignored.
  // Routines registered after the run has begun never run.
  void Register(Routine routine);

  // Runs the routines in registration order on the first call only. A call
  // from another thread while they run waits until they are done, so no
  // caller goes on (to end the process, say) before the tear-down is over; a
  // call from inside a routine returns at once instead of deadlocking.
  void RunOnce();

  bool HasRun() const;

 private:
  enum class State { kWaiting, kRunning, kDone };
  mutable std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::kWaiting;
  std::thread::id runner_;
  std::vector<Routine> routines_;
};

}  // namespace rt
