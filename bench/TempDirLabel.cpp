// The benchmarks share the tests' temporary folder helper; outside the test framework there is no
// running test to name the folders after.
#include "support/TempDir.h"

std::string bbtest::TempDirLabel() {
  return "bench";
}
