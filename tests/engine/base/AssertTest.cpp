// Wiring checks: on in the dev and sanitizer trees, where a broken one stops the program with its
// message; in the release tree not even evaluated.
#include "engine/base/Assert.h"

#include <gtest/gtest.h>

namespace {

TEST(Assert, ABrokenCheckStopsWithItsMessageWhereChecksAreOn) {
  int evaluated = 0;
  ENG_ASSERT(++evaluated > 0, "holds");
  if (!ENG_ASSERTS_ON) {
    EXPECT_EQ(evaluated, 0) << "the release tree does not evaluate its checks";
    GTEST_SKIP() << "checks are off in this tree";
  }
  EXPECT_EQ(evaluated, 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      ENG_ASSERT(evaluated == 2, "the count is wrong"),
      "assertion failed: the count is wrong \\(evaluated == 2, .*AssertTest.cpp:[0-9]+\\)");
}

}  // namespace
