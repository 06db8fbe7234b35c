// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"

namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;

struct PlayCase {
  const char* name;
  PlayRun run;
  std::function<void(const PlayResult&)> check;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Script(std::initializer_list<const char*> lines) {
  std::string s = bbtest::kAgreeAndStart;
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

const std::vector<PlayCase>& Cases() {
  static const std::vector<PlayCase> cases = {
      // ---- start-up ----
      {"StartOpensTheFirstLevel", PlayRun().withScript(Script({})).withFrames(240),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("UICanvas/Consent"));
         EXPECT_FALSE(r.dump.shown("UICanvas/HomePage"));
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_EQ(r.pref("UserChooseAgree"), 1);
       }},
  };
  return cases;
}

class Playthrough : public testing::TestWithParam<PlayCase> {};

TEST_P(Playthrough, PlaysAsAPlayerSeesIt) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult r = bbtest::Play(GetParam().run);
  SCOPED_TRACE("game log:\n" + r.log);
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_GT(r.dump.size(), 0u) << "no scene dump at exit";
  GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(MainScene, Playthrough, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
