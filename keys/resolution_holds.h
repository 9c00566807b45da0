// A count of those who need the fine system timer: the first to come raises
// it, the last to go lowers it again. Nothing here touches the system; the
// raising and lowering are handed in (timeBeginPeriod and timeEndPeriod in
// the program, keys/timer_resolution.h).
#pragma once
#include <functional>
#include <mutex>
#include <utility>

class ResolutionHolds {
 public:
  struct Calls {
    std::function<void()> raise;
    std::function<void()> lower;
  };

  explicit ResolutionHolds(Calls calls) : calls_(std::move(calls)) {}
  ResolutionHolds(const ResolutionHolds&) = delete;
  ResolutionHolds& operator=(const ResolutionHolds&) = delete;

  // From any thread. The calls are made under the count's lock, so a raise
  // and a lower from two threads never pass each other: every lower follows
  // its raise.
  void Acquire();
  // A release without an acquire is ignored rather than driving the count
  // below zero, which would lower what nobody raised.
  void Release();
  int Count() const;
  // Puts other calls in place and gives the old ones (tests watch the calls
  // through this). Only while nothing is held, or a raise would be lowered
  // by a call that never raised; false, changing nothing, otherwise.
  bool ReplaceCalls(Calls& calls);

  // One hold for as long as the object lives; movable, so a run started on
  // one thread can hand its hold to the thread that runs it.
  class Scope {
   public:
    explicit Scope(ResolutionHolds& holds) : holds_(&holds) { holds_->Acquire(); }
    ~Scope() {
      if (holds_) holds_->Release();
    }
    Scope(Scope&& other) noexcept : holds_(other.holds_) { other.holds_ = nullptr; }
    Scope& operator=(Scope&&) = delete;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ResolutionHolds* holds_;
  };

 private:
  mutable std::mutex lock_;
  int count_ = 0;
  Calls calls_;
};
