// The test program names its temporary folders after the running test.
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace bbtest {

std::string TempDirLabel() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "no-test";
  return std::string(info->test_suite_name()) + "-" + info->name();
}

}  // namespace bbtest
