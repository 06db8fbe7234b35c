/*
 * Turns a failed check into an error line, then ends the process.
 */
#include "engine/base/Assert.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace eng::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  LogError("assertion failed: ", message, " (", condition, ", ", file, ":", line, ")");
  // Never returns, as the declaration's [[noreturn]] requires.
  std::abort();
}

}  // namespace eng::detail
