// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// Starts the makeup mode at a saved character (roster index) and level, both 0-based.
std::function<void(const std::filesystem::path&)> SavedProgress(const char* characterAndLevel) {
  std::string progress = characterAndLevel;
  return [progress](const std::filesystem::path& data) {
    std::ofstream(data / "prefs.json") << "{\"makeup_progress\": \"" << progress << "\"}";
  };
}

// The step's icon in the title bar counts it done, and the next step is offered.
void StepDone(const PlayResult& r, const std::string& tool) {
  EXPECT_EQ(r.dump.text("UICanvas/TitleBar/" + tool + "/StepText"), "1/1") << tool;
  EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
  EXPECT_TRUE(r.dump.shownBelow("ToolParent").empty()) << "the tool is gone";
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
      // ---- contact and pull tools, with the mouse ----
      // The tweezers, the first step of the game: dragged onto the right nose hair and pulled
      // down; the run ends mid-pull.
      {"TweezersRingFillsWhilePulled",
       PlayRun()
           .withScript(Script({"wait 2", "press 385 700", "move 286 584 0.6", "wait 0.3",
                               "move 286 650 0.2", "wait 0.3"}))
           .withFrames(396),
       [](const PlayResult& r) {
         const nlohmann::json* ring = r.dump.node("ToolParent/NieZi/Ring");
         ASSERT_NE(ring, nullptr);
         EXPECT_GT(ring->value("fillAmount", 0.0), 0.2);
         EXPECT_LT(ring->value("fillAmount", 1.0), 0.9);
         EXPECT_TRUE(r.dump.shown("ToolParent/NieZi/Ring/Background")) << "the pull sign";
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoRight"));
         EXPECT_EQ(r.dump.text("UICanvas/TitleBar/NieZi/StepText"), "0/1");
       }},
      {"TweezersPullBothNoseHairs",
       PlayRun()
           .withScript(Script({"wait 2", "press 385 700", "move 286 584 0.6", "wait 0.3",
                               "move 286 650 0.2", "wait 1.2", "release", "wait 0.3",
                               "press 300 600", "move 254 560 0.5", "wait 0.2", "move 254 630 0.2",
                               "wait 1.2", "release", "wait 1.5"}))
           .withFrames(660),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoRight"));
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/nose/bimaoLeft"));
         StepDone(r, "NieZi");
         EXPECT_EQ(r.log.find("Tool/NieZi"), std::string::npos) << "the step was played";
       }},
      // juese_01, level 3: the trimmer on the right brow, then its left half.
      {"TrimmerCleansBothBrows",
       PlayRun()
           .withPrepare(SavedProgress("0,2"))
           .withScript(Script({"wait 1.2", "press 404 330", "move 300 400 0.5", "release", "wait 4",
                               "press 136 330", "move 268 388 0.5", "release", "wait 3.5"}))
           .withFrames(860),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/brows/xiumeiRight"));
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/brows/xiumeiLeft"));
         StepDone(r, "XiuMei");
       }},
      // juese_01, level 4: the third lens into the right eye, then the left.
      {"LensesGoInRightThenLeft",
       PlayRun()
           .withPrepare(SavedProgress("0,3"))
           .withScript(Script({"wait 1", "tap @UICanvas/ToolSelectPanel/Content/2/RawImage",
                               "wait 2.6", "press 467 663", "move 269 478 0.5", "release", "wait 5",
                               "press 126 624", "move 270 478 0.5", "release", "wait 3"}))
           .withFrames(960),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref("juese_01_meitongRight_"), 2);
         EXPECT_EQ(r.pref("juese_01_meitongLeft_"), 2);
         const nlohmann::json* right = r.dump.node("LevelBase/juese_01/face/eyes/yanQiuRight");
         const nlohmann::json* left = r.dump.node("LevelBase/juese_01/face/eyes/yanQiuLeft");
         ASSERT_TRUE(right && left);
         EXPECT_EQ(right->value("sprite", ""), "Art/juese_01/meitongRight_2");
         EXPECT_EQ(left->value("sprite", ""), "Art/juese_01/meitongLeft_2");
         StepDone(r, "MeiTong");
       }},
      // juese_09 (roster 4), level 2: the stick on the right lid, then the left.
      {"StickPressesBothCreases",
       PlayRun()
           .withPrepare(SavedProgress("4,1"))
           .withScript(Script({"wait 2.5", "press 395 480", "move 275 385 0.6", "wait 0.6",
                               "move 275 330 0.2", "wait 1.2", "release", "wait 2.5",
                               "press 395 480", "move 279 385 0.6", "wait 0.6", "move 279 330 0.2",
                               "wait 1.2", "release", "wait 2"}))
           .withFrames(900),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref("juese_09_shuangyanpifinish_"), 1);
         StepDone(r, "ShuangYanPi");
       }},
      // juese_04 (roster 2), level 2: the roller rolled onto the cheek.
      {"RollerSlimsTheFace",
       PlayRun()
           .withPrepare(SavedProgress("2,1"))
           .withScript(
               Script({"wait 0.5", "press 440 800", "move 400 600 0.5", "release", "wait 2.5"}))
           .withFrames(420),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_04/face/weipanglian"));
         StepDone(r, "XiuZhengLianXing");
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
