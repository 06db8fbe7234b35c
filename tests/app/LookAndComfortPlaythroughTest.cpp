// What players of makeup games ask for beyond the gallery, played as a player meets it on the main
// scene: separate loudness for music and sounds, undo of the last stroke, keeping and sharing a
// finished look, the look before and after, and targets a finger can hit. Each row is one run of
// the release game, judged by what is on screen at exit and what is kept on disk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/common/SaveKeys.h"
#include "support/Playthrough.h"

// Named, so that its helpers never meet those of the other playthrough files in a unity batch.
namespace look_and_comfort {
namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

struct ComfortCase {
  const char* name;
  PlayRun run;
  std::function<void(const PlayResult&)> check;
};

void PrintTo(const ComfortCase& c, std::ostream* os) {
  *os << c.name;
}

std::function<void(const fs::path&)> WithPrefs(nlohmann::json prefs) {
  prefs["UserChooseAgree"] = 1;
  return [prefs](const fs::path& dir) { std::ofstream(dir / "prefs.json") << prefs.dump(); };
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

// From the home screen of an earlier player into the first level.
std::string StartThen(std::initializer_list<std::string> lines) {
  return "wait 0.5\ntap @UICanvas/HomePage/StartBtn\nwait 2\n" + Lines(lines);
}

double Number(const nlohmann::json* node, const char* key) {
  return node && node->contains(key) && (*node)[key].is_number() ? (*node)[key].get<double>() : -1;
}

// The mixer's level (0..128) of the one voice a source plays; -1 when it plays none or several.
int MixerLevel(const bbtest::SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  if (!n || !n->contains("mixer") || (*n)["mixer"].size() != 1) return -1;
  return (*n)["mixer"][0].get<int>();
}

double Pref(const PlayResult& r, const char* key) {
  nlohmann::json v = r.pref(key);
  return v.is_number() ? v.get<double>() : -1;
}

// ---- volumes ----

// The settings sliders lie at window x 90..450 (540 x 960): the effects slider on y 320, the music
// slider on y 455. The effects slider is dragged from 80% down to 30%, the music one tapped at 60%.
const char* const kSetVolumes =
    "tap @UICanvas/SettingsBtn\nwait 0.6\n"
    "press 378 320\nmove 198 320 0.3\nrelease\nwait 0.2\n"
    "tap 306 455\nwait 0.3\n";

std::vector<ComfortCase> Cases() {
  std::vector<ComfortCase> cases = {
      // Both levels are kept and the music playing under the panel is heard at its new level at
      // once; the switches keep their own keys and stay on.
      {"VolumesSavedAndHeardAtOnce",
       PlayRun().withScript(StartThen({kSetVolumes})).withFrames(330).withPrepare(WithPrefs({})),
       [](const PlayResult& r) {
         EXPECT_NEAR(Pref(r, keys::kSoundVolume), 0.3, 0.01);
         EXPECT_NEAR(Pref(r, keys::kMusicVolume), 0.6, 0.01);
         EXPECT_TRUE(r.pref(keys::kSoundOn).is_null());
         EXPECT_TRUE(r.pref(keys::kMusicOn).is_null());
         EXPECT_NEAR(Number(r.dump.node("UICanvas/Settings/Panel/SoundVolume"), "value"), 0.3,
                     0.01);
         EXPECT_NEAR(Number(r.dump.node("Music"), "volume"), 0.6, 0.01);
         EXPECT_EQ(MixerLevel(r.dump, "Music"), 77) << "0.6 of the mixer's 128";
         EXPECT_NEAR(Number(r.dump.node("Managers"), "volume"), 0.3, 0.01) << "makeup effects";
       }},
      // Stored levels apply at start to both modes: the story level's music plays at the music
      // level, its effects at the effects level; the music switch still silences the makeup music.
      // (The second level's first tool keeps the tab bar in view.)
      {"StoredVolumesApplyToTheStoryToo",
       PlayRun()
           .withScript(StartThen({"dump {run}/makeup.jsonl", "tap @UICanvas/BottomBar/TabStory",
                                  "wait 0.6", "tap @UICanvas/Story/Letter", "wait 0.1",
                                  "tap @UICanvas/Story/MenuStory/Icon1", "wait 1.6"}))
           .withFrames(330)
           .withPrepare(WithPrefs({{"UnlockStory", 1},
                                   {keys::kMakeupProgress, "0,1"},
                                   {keys::kSoundVolume, 0.25},
                                   {keys::kMusicVolume, 0.5},
                                   {keys::kMusicOn, 0}})),
       [](const PlayResult& r) {
         bbtest::SceneDump makeup = r.scriptDump("makeup.jsonl");
         EXPECT_EQ(Number(makeup.node("Music"), "volume"), 0) << "the music switch is off";
         EXPECT_NEAR(Number(makeup.node("Managers"), "volume"), 0.25, 0.01);
         EXPECT_EQ(MixerLevel(r.dump, "UICanvas/Story/Music"), 64) << "0.5 of 128";
         EXPECT_NEAR(Number(r.dump.node("UICanvas/Story/Sound"), "volume"), 0.25, 0.01);
       }},
  };
  return cases;
}

class LookAndComfort : public testing::TestWithParam<ComfortCase> {};

TEST_P(LookAndComfort, PlaysAsAPlayerSeesIt) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult r = bbtest::Play(GetParam().run);
  SCOPED_TRACE("game log:\n" + r.log);
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_GT(r.dump.size(), 0u) << "no scene dump at exit";
  GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(MainScene, LookAndComfort, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ComfortCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace look_and_comfort
