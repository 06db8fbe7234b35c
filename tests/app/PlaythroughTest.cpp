// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/common/SaveKeys.h"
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

// Seeds the save so that Start opens a level directly: the roster index of the character, its
// 0-based level, and how many characters are unlocked.
std::function<void(const std::filesystem::path&)> StartAt(int character, int level, int unlocked) {
  return [=](const std::filesystem::path& data) {
    nlohmann::json prefs = {
        {bb::SaveKeys::kMakeupProgress, std::to_string(character) + "," + std::to_string(level)},
        {bb::SaveKeys::kPlayerRoleNum, unlocked}};
    std::ofstream(data / "prefs.json") << prefs.dump();
  };
}

// The roster as shipped: juese_02 is sixth; its third level opens with the powder puff.
constexpr int kJuese02 = 5;

// Grabs the powder puff resting at the screen centre and sweeps its puff over the whole face,
// row by row (the puff paints about 90 px below the grip).
std::string SweepThePowderPuff() {
  std::string s = "press 270 388\n";
  bool left = true;
  for (int y = 228; y <= 530; y += 30, left = !left) {
    int x = left ? 110 : 430;
    s += "move " + std::to_string(x) + " " + std::to_string(y) + " 0.25\n";
    s += "move " + std::to_string(x) + " " + std::to_string(y + 30) + " 0.05\n";
  }
  return s + "release\n";
}

const std::string kEyes = "LevelBase/juese_02/face/eyes/";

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

      // ---- the look of the face ----
      // The powder closes the eyes while it works and opens them again when it is done: no
      // half-open lids stay over the iris for the rest of the character.
      {"PowderLeavesTheEyesOpen",
       PlayRun()
           .withPrepare(StartAt(kJuese02, 2, kJuese02 + 1))
           .withScript(Script({"wait 3", "dump {run}/powdering.jsonl"}) + SweepThePowderPuff() +
                       "wait 3\n")
           .withFrames(800),
       [](const PlayResult& r) {
         bbtest::SceneDump during = r.scriptDump("powdering.jsonl");
         EXPECT_EQ(r.dump.text("UICanvas/TitleBar/FenBing/StepText"), "1/1");
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_02/face/fenbing"));
         EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
         for (std::string side : {"Right", "Left"}) {
           EXPECT_TRUE(during.shown(kEyes + "biyan" + side)) << "closed while powdering";
           EXPECT_FALSE(during.shown(kEyes + "yanpi" + side));
           EXPECT_FALSE(r.dump.shown(kEyes + "biyan" + side)) << side;
           EXPECT_FALSE(r.dump.shown(kEyes + "yanpi" + side)) << side << ": half-open lids";
           EXPECT_TRUE(r.dump.shown(kEyes + "yanQiu" + side));
         }
       }},
      // The pimples of a fresh face draw under the fringe (and, by the content checks, sit clear
      // of it on bare skin).
      {"PimplesDrawUnderTheHair",
       PlayRun().withPrepare(StartAt(kJuese02, 0, kJuese02 + 1)).withScript(Script({"wait 1"})),
       [](const PlayResult& r) {
         const nlohmann::json* hair = r.dump.node("LevelBase/juese_02/hair/toufaoriginal");
         ASSERT_TRUE(hair && hair->contains("order"));
         for (int i = 0; i < 3; ++i) {
           std::string pimple = "LevelBase/juese_02/face/mianbu/doudou_" + std::to_string(i);
           ASSERT_TRUE(r.dump.shown(pimple)) << pimple;
           EXPECT_LT((*r.dump.node(pimple))["order"], (*hair)["order"]) << pimple;
         }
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
