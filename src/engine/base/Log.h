// Logging: Log lines are debug chatter, dropped unless verbose; warnings and errors always reach
// standard error. Tests can capture the lines through a sink.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void SetLogVerbose(bool verbose);
bool LogVerbose();
// Replaces the sink (nullptr restores standard error) and returns the previous one.
LogSink SetLogSink(LogSink sink);
// Lines longer than kMaxLogLine bytes are cut there, with a note of how much was left out.
inline constexpr size_t kMaxLogLine = 4096;
void LogLine(LogLevel level, std::string_view text);
std::string CutLogLine(std::string_view text, size_t limit);

template <class... Args>
std::string Concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <class... Args>
void Log(const Args&... args) {
  if (LogVerbose()) LogLine(LogLevel::Info, Concat(args...));
}
template <class... Args>
void LogWarning(const Args&... args) {
  LogLine(LogLevel::Warning, Concat(args...));
}
template <class... Args>
void LogError(const Args&... args) {
  LogLine(LogLevel::Error, Concat(args...));
}

}  // namespace eng
