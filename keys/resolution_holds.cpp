#include "keys/resolution_holds.h"

void ResolutionHolds::Acquire() {
  std::lock_guard hold(lock_);
  if (count_++ == 0 && calls_.raise) calls_.raise();
}

void ResolutionHolds::Release() {
  std::lock_guard hold(lock_);
  if (count_ == 0) return;
  if (--count_ == 0 && calls_.lower) calls_.lower();
}

int ResolutionHolds::Count() const {
  std::lock_guard hold(lock_);
  return count_;
}

bool ResolutionHolds::ReplaceCalls(Calls& calls) {
  std::lock_guard hold(lock_);
  if (count_ != 0) return false;
  std::swap(calls_, calls);
  return true;
}
