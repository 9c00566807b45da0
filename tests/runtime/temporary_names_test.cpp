#include "platform/runtime/temporary_names.h"

#include <gtest/gtest.h>

namespace {

// Only names of exactly our form count as ours: the leftover clean-up
// deletes what this says yes to, so a player's file must never match.
TEST(TemporaryNames, OnlyOurFormIsRecognised) {
  for (unsigned serial : {0u, 1u, 42u, 4294967295u}) {
    const std::string name = rt::TemporaryFileName(serial);
    EXPECT_TRUE(rt::IsTemporaryFileName(name)) << name;
    EXPECT_LE(name.size(), 17u) << "a temporary name must stay short";
  }
  EXPECT_EQ(rt::TemporaryFileName(7), "~kd7.tmp");
  EXPECT_TRUE(rt::IsTemporaryFileName("~KD12.TMP"));  // Windows names ignore case
  for (const char* other : {"~kd.tmp", "~kdx.tmp", "~kd1a.tmp", "a~kd1.tmp", "~kd1.tmp.txt", "~kd1.tm", "kd1.tmp",
                            "~kd-1.tmp", "~kd 1.tmp", "~kd1.tmpx", "", "~kd", ".tmp"}) {
    EXPECT_FALSE(rt::IsTemporaryFileName(other)) << other;
  }
}

}  // namespace
