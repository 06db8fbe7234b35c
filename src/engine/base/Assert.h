// Checks of the program's own wiring: a tool started without its host, a screen whose scene
// reference is missing, a call made in the wrong order. They hold in every correct build, so
// they are checked where we develop and test (the dev and sanitizer trees, BLUSHBOX_ASSERTS) and
// cost nothing in the release game. Outside data (documents, preference files, downloads) is
// never asserted on: it is handled and logged where it is read.
#pragma once

namespace eng::detail {

// Logs "assertion failed: <message> (<condition>, <file>:<line>)" as an error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace eng::detail

#if defined(ENG_ASSERTS) && ENG_ASSERTS
#define ENG_ASSERTS_ON 1
#define ENG_ASSERT(cond, msg) \
  ((cond) ? static_cast<void>(0) : ::eng::detail::AssertFailed(#cond, msg, __FILE__, __LINE__))
#else
#define ENG_ASSERTS_ON 0
// Not evaluated, but still compiled, so an assert cannot rot in the release tree.
#define ENG_ASSERT(cond, msg) static_cast<void>(sizeof(!(cond)) + sizeof(msg))
#endif
