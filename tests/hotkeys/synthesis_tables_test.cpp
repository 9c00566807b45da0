#include "keys/synthesis_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(DelayDueTime, Units) {
  struct Case {
    int amount, unit;
    int64_t due;
  };
  const Case cases[] = {
      {50, 0, -500000},                 // ms
      {5, 1, -50},                      // us
      {2, 2, -20000000},                // s
      {1, 3, -600000000},               // min
      {1, 4, -36000000000},             // h
      {1, 5, -864000000000},            // days
      {3, 7, -210000},                  // any other unit is its own multiplier: 21 ms
      {3, -5, 150000},                  // negative unit: positive, an absolute time long past
      {1000, -1, 10000000},
      {-3, 0, 30000},
      {std::numeric_limits<int>::max(), 5, std::numeric_limits<int64_t>::min()},  // saturates
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
       std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelayDueTime(c.amount, c.unit), c.due) << c.amount << " x unit " << c.unit;
}
