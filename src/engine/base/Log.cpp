/*
 * Sends each log line to the installed sink, or to standard error when none is set, with one mutex
 * guarding both the sink and the output.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {

namespace {
bool gVerbose = false;
LogSink gSink;
std::mutex gMutex;  // the web worker thread may log too
}  // namespace

void SetLogVerbose(bool verbose) {
  gVerbose = verbose;
}
bool LogVerbose() {
  return gVerbose;
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(gMutex);
  std::swap(gSink, sink);
  return sink;
}

void LogLine(LogLevel level, std::string_view text) {
  std::lock_guard lock(gMutex);
  if (gSink) {
    // The sink runs with the mutex held, so it must not call LogLine or SetLogSink itself.
    gSink(level, text);
    return;
  }
  const char* tag = level == LogLevel::Error     ? "error"
                    : level == LogLevel::Warning ? "warning"
                                                 : "log";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace eng
