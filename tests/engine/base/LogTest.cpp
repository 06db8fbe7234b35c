// Log lines: a value from outside of any size makes a line of bounded length.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

TEST(Log, LongValuesAreCutAndTheLineSaysHowMuchWasLeftOut) {
  LogCapture log;
  const std::string huge(10u << 20, 'x');
  eng::LogWarning("preference 'name' holds '", huge, "'");
  // A cut that would fall inside a two-byte character steps back before it.
  const std::string wide = std::string(eng::kMaxLogLine - 1, 'a') + "\xC3\xA9tail";
  eng::LogError(wide);
  eng::LogWarning("short stays whole");
  ASSERT_EQ(log.lines.size(), 3u);
  const std::string& first = log.lines[0].second;
  EXPECT_LE(first.size(), eng::kMaxLogLine + 64);
  EXPECT_EQ(first.rfind("preference 'name' holds 'xxx", 0), 0u);
  EXPECT_NE(first.find(std::to_string(huge.size() + 26 - eng::kMaxLogLine) + " more bytes cut"),
            std::string::npos)
      << first.substr(first.size() - 60);
  EXPECT_EQ(log.lines[1].second, std::string(eng::kMaxLogLine - 1, 'a') + "... (6 more bytes cut)");
  EXPECT_EQ(log.lines[2].second, "short stays whole");
}

}  // namespace
}  // namespace enginetest
