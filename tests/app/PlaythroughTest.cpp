// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/Playthrough.h"

namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;

struct PlayCase {
  const char* name;
  PlayRun run;
  std::function<void(const PlayResult&)> check;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Script(std::initializer_list<std::string> lines) {
  std::string s = bbtest::kAgreeAndStart;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

// The pointer zigzags in rows over a screen rectangle (window pixels), each row in secs; the
// button stays as it is, so a press before and a release after make one stroke.
std::string Rows(float x0, float y0, float x1, float y1, int rows, float secs) {
  std::string s;
  for (int r = 0; r < rows; ++r) {
    float y = rows > 1 ? y0 + (y1 - y0) * r / (rows - 1) : (y0 + y1) / 2;
    float from = r % 2 == 0 ? x0 : x1, to = r % 2 == 0 ? x1 : x0;
    s += "move " + std::to_string(int(from)) + " " + std::to_string(int(y)) + " 0.1\n";
    s += "move " + std::to_string(int(to)) + " " + std::to_string(int(y)) + " " +
         std::to_string(secs) + "\n";
  }
  return s;
}

// A data folder that starts at a character and level of the roster (both from 0).
std::function<void(const fs::path&)> StartAt(int character, int level) {
  return [=](const fs::path& data) {
    std::ofstream(data / "prefs.json") << nlohmann::json{
        {"makeup_progress",
         std::to_string(character) + "," +
             std::to_string(level)}}.dump();
  };
}

// "k/n" of the title's step counter, with k and n read back; {-1, -1} when it is not one.
std::pair<int, int> Counter(const std::string& text) {
  int k = -1, n = -1;
  if (std::sscanf(text.c_str(), "%d/%d", &k, &n) != 2) return {-1, -1};
  return {k, n};
}

// The node shows and lies within the 540 x 960 screen.
void ExpectOnScreen(const bbtest::SceneDump& d, const std::string& path) {
  ASSERT_TRUE(d.shown(path)) << path;
  std::vector<float> r = d.rect(path);
  ASSERT_EQ(r.size(), 4u) << path;
  EXPECT_GE(r[0], 0) << path;
  EXPECT_LE(r[0] + r[2], 540) << path;
  EXPECT_GE(r[1], 0) << path;
  EXPECT_LE(r[1] + r[3], 960) << path;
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

      // ---- painting tools ----
      // juese_02, level 3: powder, blush and lipstick. Each tool rests with its tip where the
      // pointer presses; the lipstick is held by its gold base, 57 px below its tip, and only the
      // tip ever passes over the lips.
      {"PowderBlushAndLipstickPaintWhereTheirTipsGo",
       PlayRun()
           .withPrepare(StartAt(5, 2))
           .withFrames(1740)
           .withScript(Script({"wait 0.5",
                               "press 270 475",
                               Rows(120, 320, 420, 620, 2, 0.4f),
                               "dump {run}/powder.jsonl",
                               Rows(120, 320, 420, 620, 6, 0.4f),
                               "release",
                               "wait 1.5",
                               "tap @UICanvas/NextToolBtn",
                               "wait 1",
                               "tap @UICanvas/ToolSelectPanel/Content/1/RawImage",
                               "wait 2.7",
                               "press 270 475",
                               Rows(135, 505, 405, 565, 5, 0.4f),
                               "release",
                               "wait 1.5",
                               "tap @UICanvas/NextToolBtn",
                               "wait 1",
                               "tap @UICanvas/ToolSelectPanel/Content/1/RawImage",
                               "wait 1.5",
                               "press @ToolParent/KouHong",
                               Rows(242, 631, 298, 651, 8, 0.4f),
                               "release",
                               "wait 2.5"})),
       [](const PlayResult& r) {
         // The counter fills while the puff is still on the face.
         auto [k, n] = Counter(r.dumpAt("powder.jsonl").text("UICanvas/TitleBar/FenBing/StepText"));
         EXPECT_GT(k, 0);
         EXPECT_LT(k, n);
         const std::string face = "LevelBase/juese_02/face/";
         EXPECT_TRUE(r.dump.shown(face + "fenbing"));
         EXPECT_TRUE(r.dump.shown(face + "saihong/saihong_1"));
         EXPECT_TRUE(r.dump.shown(face + "mouth/kouhongzhang/kouhongzhang_1"));
         EXPECT_FALSE(r.dump.shown(face + "mouth/zuiba"));
         EXPECT_TRUE(r.dump.shown("UICanvas/NextLevelBtn"));
         EXPECT_EQ(r.pref("juese_02_kouhong_"), 1);
       }},
      // juese_02, level 1: the foam, then the electric razor shaves it off.
      {"ElectricRazorShavesTheFoamOff",
       PlayRun()
           .withPrepare(StartAt(5, 0))
           .withFrames(840)
           .withScript(
               Script({"wait 1.5", "press 471 739", Rows(170, 550, 375, 645, 6, 0.3f), "release",
                       "wait 0.5", "tap @UICanvas/NextToolBtn", "wait 1.5", "press 471 739",
                       Rows(170, 550, 375, 635, 2, 0.3f), "dump {run}/shaving.jsonl",
                       Rows(170, 550, 375, 635, 4, 0.3f), "release", "wait 1"})),
       [](const PlayResult& r) {
         bbtest::SceneDump shaving = r.dumpAt("shaving.jsonl");
         auto [k, n] = Counter(shaving.text("UICanvas/TitleBar/DianDongGuaDao/StepText"));
         EXPECT_GT(k, 0);
         EXPECT_EQ(n, 10);
         const std::string beard = "LevelBase/juese_02/face/huzi/";
         EXPECT_TRUE(shaving.shown(beard + "paomo"));
         EXPECT_FALSE(r.dump.shown(beard + "paomo"));
         EXPECT_FALSE(r.dump.shown(beard + "shenghucha"));
         EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
         EXPECT_EQ(r.pref("makeup_progress"), "5,0");
       }},
      // juese_01, level 2: the cream mask. Pulled sideways off the face the strip slides back and
      // the hand shows the gesture again, on screen; pulled up over the forehead it comes off.
      {"PeelOffMaskMissShowsTheHandAndAPullUpPeelsIt",
       PlayRun()
           .withPrepare(StartAt(0, 1))
           .withFrames(960)
           .withScript(
               Script({"wait 1.5", "press 471 739", Rows(130, 320, 410, 620, 10, 0.3f), "release",
                       "wait 1.5", "dump {run}/strip.jsonl", "drag 270 614 520 614 0.6", "wait 1",
                       "dump {run}/miss.jsonl", "drag 270 614 270 200 0.6", "wait 1.5"})),
       [](const PlayResult& r) {
         bbtest::SceneDump strip = r.dumpAt("strip.jsonl"), miss = r.dumpAt("miss.jsonl");
         // Spread: the last step of the counter is the peel.
         EXPECT_EQ(strip.text("UICanvas/TitleBar/RuShuangMianMoTool/StepText"), "9/10");
         ExpectOnScreen(strip, "ToolParent/Tutorial/Hand");
         ExpectOnScreen(miss, "ToolParent/Tutorial/Hand");
         EXPECT_EQ(miss.rect("ToolParent/MianMo"), strip.rect("ToolParent/MianMo"));
         EXPECT_FALSE(miss.shown("UICanvas/NextToolBtn"));
         EXPECT_FALSE(r.dump.shown("ToolParent/MianMo"));
         EXPECT_FALSE(r.dump.shown("LevelBase/juese_01/face/mianmo"));
         EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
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
