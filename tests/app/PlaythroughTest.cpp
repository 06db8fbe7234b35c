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

// A data folder that starts with these preferences.
std::function<void(const std::filesystem::path&)> WithPrefs(nlohmann::json prefs) {
  return [prefs](const std::filesystem::path& dir) { std::ofstream(dir / "prefs.json") << prefs; };
}

// ---- settings ----

const char* const kSwitches[] = {"Sound", "Music", "Vibrate"};
const char* const kSwitchKeys[] = {"SoundOn", "MusicOn", "VibrateOn"};

// The settings panel open over the first level, each switch tapped once.
std::string TapEverySwitch() {
  return Script({"tap @UICanvas/SettingsBtn", "wait 0.5", "tap @UICanvas/Settings/Panel/Sound",
                 "wait 0.2", "tap @UICanvas/Settings/Panel/Music", "wait 0.2",
                 "tap @UICanvas/Settings/Panel/Vibrate", "wait 0.5"});
}

// A switch's mark is on screen: its node shown and its picture drawn.
bool MarkShown(const PlayResult& r, const std::string& name) {
  std::string path = "UICanvas/Settings/Panel/" + name + "/Off";
  const nlohmann::json* n = r.dump.node(path);
  return r.dump.shown(path) && n && !n->value("hidden", false);
}

void ExpectSwitches(const PlayResult& r, int stored) {
  EXPECT_TRUE(r.dump.shown("UICanvas/Settings"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.pref(kSwitchKeys[i]), stored) << kSwitchKeys[i];
    EXPECT_EQ(MarkShown(r, kSwitches[i]), stored == 0) << kSwitches[i];
  }
}

// Juese_02's first level: the foam, then the electric razor, each swept over the chin from where
// the tool waits; at exit the razor's step is done.
const char* const kFoamThenRazor =
    "wait 0.5\n"
    "tap @UICanvas/HomePage/StartBtn\n"
    "wait 2.5\n"
    "press 471 652\nmove 160 440 0.3\n"
    "move 390 440 0.25\nmove 150 452 0.25\nmove 390 464 0.25\nmove 150 476 0.25\n"
    "move 390 488 0.25\nmove 150 500 0.25\nmove 390 512 0.25\nmove 150 524 0.25\n"
    "move 390 536 0.25\nrelease\nwait 1.5\n"
    "tap @UICanvas/NextToolBtn\nwait 2.5\n"
    "press 471 652\nmove 160 460 0.3\n"
    "move 390 460 0.25\nmove 150 472 0.25\nmove 390 484 0.25\nmove 150 496 0.25\n"
    "move 390 508 0.25\nmove 150 520 0.25\nmove 390 532 0.25\nmove 150 544 0.25\n"
    "move 390 556 0.25\nmove 150 568 0.25\nrelease\nwait 1\n";
nlohmann::json RazorLevel(int vibrateOn) {
  return {{"UserChooseAgree", 1}, {"makeup_progress", "5,0"}, {"VibrateOn", vibrateOn}};
}
void ExpectRazorDone(const PlayResult& r) {
  EXPECT_EQ(r.dump.node("ToolParent/DianDongGuaDao"), nullptr);
  EXPECT_TRUE(r.dump.shown("UICanvas/NextToolBtn"));
}

// Opens the reset question from the settings panel, with the music switched off first so there
// is something to keep.
std::string AskToReset(std::initializer_list<const char*> then) {
  std::string s =
      Script({"tap @UICanvas/SettingsBtn", "wait 0.5", "tap @UICanvas/Settings/Panel/Music",
              "wait 0.2", "tap @UICanvas/Settings/Panel/ResetBtn", "wait 1.2"});
  for (const char* l : then)
    s += std::string(l) + "\n";
  return s;
}

// ---- languages ----

void ExpectChinese(const PlayResult& r) {
  EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "第1关");
  EXPECT_EQ(r.dump.text("UICanvas/HomePage/StartBtn/Label"), "开始");
  EXPECT_EQ(r.dump.text("UICanvas/Consent/Panel/AgreeBtn/Label"), "同意");
  EXPECT_EQ(r.dump.text("UICanvas/NextToolBtn/Label"), "下一步");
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

      // ---- settings ----
      {"SettingsSwitchesTurnOffAndMarkIt", PlayRun().withScript(TapEverySwitch()).withFrames(300),
       [](const PlayResult& r) { ExpectSwitches(r, 0); }},
      // Stored switches apply at start (the marks show at once) and turn back on.
      {"SettingsSwitchesTurnBackOn",
       PlayRun()
           .withScript(TapEverySwitch())
           .withFrames(300)
           .withPrepare(WithPrefs({{"SoundOn", 0}, {"MusicOn", 0}, {"VibrateOn", 0}})),
       [](const PlayResult& r) { ExpectSwitches(r, 1); }},
      {"RazorVibrates",
       PlayRun().withScript(kFoamThenRazor).withFrames(1000).withPrepare(WithPrefs(RazorLevel(1))),
       [](const PlayResult& r) {
         ExpectRazorDone(r);
         EXPECT_GT(r.bridgeCalls("vibrator").size(), 10u);
       }},
      // Switched off in an earlier run: the razor never asks the phone to vibrate.
      {"StoredVibrationOffSilencesTheRazor",
       PlayRun().withScript(kFoamThenRazor).withFrames(1000).withPrepare(WithPrefs(RazorLevel(0))),
       [](const PlayResult& r) {
         ExpectRazorDone(r);
         EXPECT_TRUE(r.bridgeCalls("vibrator").empty());
       }},
      {"ResetAsksFirst", PlayRun().withScript(AskToReset({})).withFrames(330),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/ConfirmUI"));
         EXPECT_EQ(r.dump.text("UICanvas/ConfirmUI/Panel/Message"),
                   "Reset all progress?\nYour looks and characters start over.");
         EXPECT_EQ(r.pref("MusicOn"), 0);
         EXPECT_EQ(r.pref("makeup_progress"), "0,0");
       }},
      {"ResetCancelKeepsEverything",
       PlayRun()
           .withScript(AskToReset({"tap @UICanvas/ConfirmUI/Panel/CancelBtn", "wait 1.2"}))
           .withFrames(420),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("UICanvas/ConfirmUI"));
         EXPECT_TRUE(r.dump.shown("UICanvas/Settings"));
         EXPECT_EQ(r.pref("MusicOn"), 0);
         EXPECT_EQ(r.pref("UserChooseAgree"), 1);
         EXPECT_EQ(r.pref("makeup_progress"), "0,0");
       }},
      // OK wipes every preference and starts the game over, at the consent dialog.
      {"ResetOkWipesAndStartsOver",
       PlayRun()
           .withScript(AskToReset({"tap @UICanvas/ConfirmUI/Panel/OkBtn", "wait 1"}))
           .withFrames(400),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/Consent"));
         EXPECT_FALSE(r.dump.shown("UICanvas/Settings"));
         EXPECT_TRUE(r.pref("MusicOn").is_null());
         EXPECT_TRUE(r.pref("UserChooseAgree").is_null());
         EXPECT_TRUE(r.pref("makeup_progress").is_null());
       }},

      // ---- languages: by code and by name ----
      {"ChineseByCode", PlayRun().withScript(Script({})).withFrames(240).withArgs({"--lang", "zh"}),
       ExpectChinese},
      {"ChineseByRegionCode",
       PlayRun().withScript(Script({})).withFrames(240).withArgs({"--lang", "zh-CN"}),
       ExpectChinese},
      {"ChineseByName",
       PlayRun().withScript(Script({})).withFrames(240).withArgs({"--lang", "Chinese"}),
       ExpectChinese},
      {"EnglishByCode", PlayRun().withScript(Script({})).withFrames(240).withArgs({"--lang", "en"}),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_EQ(r.dump.text("UICanvas/HomePage/StartBtn/Label"), "Start");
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
