// The blushbox program's command line: the engine's options and the game's joined in one usage,
// and what neither knows refused with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Playthrough.h"

namespace {

// The blushbox binary sits beside the test binary in the build folder.
std::string Binary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "blushbox").string();
}

// Runs the binary with args; returns its exit code, with stdout and stderr in output.
int RunBinary(const std::string& args, std::string& output) {
  output.clear();
  FILE* p = popen((Binary() + " " + args + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[512];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
    output.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MainCommandLine, HelpShowsBothGroupsAndBadOptionsExitWithTwoAndTheUsage) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  struct Case {
    const char* args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {"--help", 0, "(default Scenes/Main)"},    {"--bogus", 2, "unknown option: --bogus"},
      {"--headless --ads maybe", 2, "maybe"},    {"--channel", 2, "--channel needs a value"},
      {"--frames", 2, "--frames needs a value"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunBinary(c.args, out), c.exitCode) << c.args;
    EXPECT_NE(out.find(c.mentions), std::string::npos) << c.args << "\n" << out;
    for (const char* group : {"engine options:", "  --headless", "game options:", "  --ads"})
      EXPECT_NE(out.find(group), std::string::npos) << c.args << ": no " << group;
  }
}

}  // namespace
