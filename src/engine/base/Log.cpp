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

std::string CutLogLine(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t keep = limit;
  // Never end inside a UTF-8 sequence: step back over continuation bytes.
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
    --keep;
  return std::string(text.substr(0, keep)) + "... (" + std::to_string(text.size() - keep) +
         " more bytes cut)";
}

void LogLine(LogLevel level, std::string_view full) {
  // A value from outside (a huge string in the preferences, a long script token) must not make a
  // line of megabytes.
  std::string cut;
  std::string_view text = full;
  if (full.size() > kMaxLogLine) text = cut = CutLogLine(full, kMaxLogLine);
  std::lock_guard lock(gMutex);
  if (gSink) {
    gSink(level, text);
    return;
  }
  const char* tag = level == LogLevel::Error     ? "error"
                    : level == LogLevel::Warning ? "warning"
                                                 : "log";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace eng
