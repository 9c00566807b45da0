#include "keys/synthesis_tables.h"

#include <limits>

int64_t DelayDueTime(int amount, int unit) {
  const double due = unit == DelayUnitMicroseconds
                         ? static_cast<double>(amount) * -10.0
                         : static_cast<double>(amount) * DelayUnitMultiplier(unit) * -10000.0;
  // 2^63 is exactly representable; anything at or beyond it does not convert.
  constexpr double kLimit = 9223372036854775808.0;
  if (due >= kLimit) return std::numeric_limits<int64_t>::max();
  if (due < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(due);
}
