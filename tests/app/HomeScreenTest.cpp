// The home screen as a player meets it on the main scene: it shows the character a start plays,
// and reaches the settings, the character select and the gallery in one tap each, in English
// and in Chinese. Each row is one headless run of the release game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/render/Image.h"
#include "game/common/SaveKeys.h"
#include "support/Playthrough.h"

namespace homescreen {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

const std::string kHome = "UICanvas/HomePage/";

using HomeCase = bbtest::PlayCase;

// A returning player (consent given earlier) with the given prefs.
std::function<void(const fs::path&)> Returning(nlohmann::json prefs) {
  return [prefs](const fs::path& data) mutable {
    prefs["UserChooseAgree"] = 1;
    std::ofstream(data / "prefs.json") << prefs.dump();
  };
}

// The first character finished and kept in the gallery; the second one (juese_06) at level 3.
void SeedFinishedFirstCharacter(const fs::path& data) {
  const std::string look = keys::GalleryName(0, "juese_01");
  fs::create_directories(data / "gallery");
  eng::Image picture(512, 421, eng::Pixel{255, 214, 228, 255});
  ASSERT_TRUE(picture.SavePng((data / "gallery" / (look + ".png")).string()));
  Returning({{keys::Finished("juese_01"), 1},
             {keys::kMakeupProgress, "1,2"},
             {keys::kPlayerRoleNum, 2},
             {keys::Likes(look), 1200},
             {keys::kLastGalleryNum, 1}})(data);
}

std::string Script(std::initializer_list<const char*> lines) {
  std::string s = "wait 0.5\n";
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

// What every home screen shows: the character a start plays, her level, and the ways on.
void ShowsHome(const bbtest::SceneDump& d, const std::string& character, const std::string& level,
               const std::string& characters, const std::string& settings) {
  ASSERT_TRUE(d.shown("UICanvas/HomePage"));
  ASSERT_TRUE(d.shown(kHome + "Portrait/Picture"));
  EXPECT_EQ(d.node(kHome + "Portrait/Picture")->value("texture", ""), "FinishIcon/" + character);
  EXPECT_EQ(d.text(kHome + "PortraitLabel"), level);
  EXPECT_TRUE(d.shown(kHome + "StartBtn"));
  EXPECT_EQ(d.text(kHome + "CharactersBtn/Label"), characters);
  EXPECT_EQ(d.text(kHome + "SettingsBtn/Label"), settings);
  // The buttons sit on the screen, clear of one another (540 x 960 game view).
  for (const char* button : {"Portrait", "StartBtn", "CharactersBtn", "SettingsBtn"}) {
    std::vector<float> r = d.rect(kHome + button);
    ASSERT_EQ(r.size(), 4u) << button;
    EXPECT_GE(r[0], 0.0f) << button;
    EXPECT_LE(r[0] + r[2], 540.0f) << button;
    EXPECT_GE(r[1], 0.0f) << button;
  }
  std::vector<float> portrait = d.rect(kHome + "Portrait"), start = d.rect(kHome + "StartBtn");
  EXPECT_LE(portrait[1] + portrait[3], start[1]) << "the portrait runs into the start button";
}

const std::vector<HomeCase>& Cases() {
  static const std::vector<HomeCase> cases = {
      {"FreshInstallShowsTheFirstCharacterAndEveryWayOn",
       PlayRun()
           .withScript(Script(
               {"tap @UICanvas/Consent/Panel/AgreeBtn", "wait 0.5", "dump {run}/home.jsonl"}))
           .withFrames(90),
       [](const PlayResult& r) {
         ShowsHome(r.scriptDump("home.jsonl"), "juese_01", "Level 1", "Characters", "Settings");
         EXPECT_FALSE(r.dump.shown(kHome + "GalleryBtn")) << "no look kept yet";
       }},
      // Saved on the unlock screen after the first character's last level: a start moves on to
      // the next character, and home already shows her.
      {"PastTheLastLevelShowsTheNextCharacter",
       PlayRun()
           .withPrepare(
               Returning({{keys::kMakeupProgress, "0,6"}, {keys::Finished("juese_01"), 1}}))
           .withScript(Script({"dump {run}/home.jsonl"}))
           .withFrames(60),
       [](const PlayResult& r) {
         ShowsHome(r.scriptDump("home.jsonl"), "juese_06", "Level 1", "Characters", "Settings");
       }},
      {"SettingsOpenFromHomeAndTheirSwitchIsKept",
       PlayRun()
           .withPrepare(Returning({}))
           .withScript(Script({"tap @UICanvas/HomePage/SettingsBtn", "wait 0.5",
                               "dump {run}/settings.jsonl", "tap @UICanvas/Settings/Panel/Sound",
                               "wait 0.2", "tap @UICanvas/Settings/Panel/CloseBtn", "wait 0.5"}))
           .withFrames(120),
       [](const PlayResult& r) {
         auto settings = r.scriptDump("settings.jsonl");
         EXPECT_TRUE(settings.shown("UICanvas/Settings/Panel/Sound"));
         EXPECT_TRUE(settings.shown("UICanvas/HomePage")) << "the panel opens over the home screen";
         EXPECT_EQ(r.pref(keys::kSoundOn), 0);
         // Closed: back on the home screen, which still starts the game.
         EXPECT_FALSE(r.dump.shown("UICanvas/Settings"));
         EXPECT_TRUE(r.dump.shown(kHome + "StartBtn"));
         EXPECT_EQ(r.dump.node("LevelBase/juese_01"), nullptr) << "nothing started";
       }},
      {"CharacterSelectFromHomePlaysThePickedCharacter",
       PlayRun()
           .withPrepare(SeedFinishedFirstCharacter)
           .withScript(Script({"dump {run}/home.jsonl", "tap @UICanvas/HomePage/CharactersBtn",
                               "wait 0.5", "dump {run}/select.jsonl",
                               "tap @UICanvas/SelectCharUI/Panel/Content/juese_01/Toggle",
                               "wait 0.3", "tap @UICanvas/SelectCharUI/Panel/OKBtn", "wait 1.5"}))
           .withFrames(240),
       [](const PlayResult& r) {
         ShowsHome(r.scriptDump("home.jsonl"), "juese_06", "Level 3", "Characters", "Settings");
         // The select screen lists the saved character, selected, and the finished one.
         const std::string row = "UICanvas/SelectCharUI/Panel/Content/";
         auto select = r.scriptDump("select.jsonl");
         EXPECT_TRUE(select.shown(row + "juese_06/BackSelect"));
         EXPECT_TRUE(select.shown(row + "juese_01"));
         EXPECT_FALSE(select.shown(row + "juese_01/BackSelect"));
         // OK with the finished one: she is played from her first level, the home screen gone.
         EXPECT_FALSE(r.dump.shown("UICanvas/SelectCharUI"));
         EXPECT_FALSE(r.dump.shown("UICanvas/HomePage"));
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_01"));
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_EQ(r.pref(keys::kMakeupProgress), "0,0");
       }},
      {"CharacterSelectFromHomeClosedStaysHome",
       PlayRun()
           .withPrepare(Returning({}))
           .withScript(
               Script({"tap @UICanvas/HomePage/Portrait", "wait 0.5", "dump {run}/select.jsonl",
                       "tap @UICanvas/SelectCharUI/Panel/OKBtn", "wait 0.5"}))
           .withFrames(120),
       [](const PlayResult& r) {
         // The portrait opens the select screen too; OK on the same character changes nothing.
         EXPECT_TRUE(r.scriptDump("select.jsonl")
                         .shown("UICanvas/SelectCharUI/Panel/Content/juese_01/BackSelect"));
         EXPECT_FALSE(r.dump.shown("UICanvas/SelectCharUI"));
         EXPECT_TRUE(r.dump.shown(kHome + "StartBtn"));
         EXPECT_EQ(r.dump.node("LevelBase/juese_01"), nullptr);
       }},
      {"GalleryFromHomeAndBackKeepsTheCharacter",
       PlayRun()
           .withPrepare(SeedFinishedFirstCharacter)
           .withScript(
               Script({"tap @UICanvas/HomePage/GalleryBtn", "wait 1", "dump {run}/gallery.jsonl",
                       "tap @UICanvas/GalleryUI/Header/BackBtn", "wait 1"}))
           .withFrames(180),
       [](const PlayResult& r) {
         auto gallery = r.scriptDump("gallery.jsonl");
         EXPECT_TRUE(gallery.shown("UICanvas/GalleryUI"));
         EXPECT_EQ(gallery.text("UICanvas/GalleryUI/Header/PostNum"), "1");
         ShowsHome(r.dump, "juese_06", "Level 3", "Characters", "Settings");
         EXPECT_TRUE(r.dump.shown(kHome + "GalleryBtn"));
       }},
      {"HomeInChinese",
       PlayRun()
           .withArgs({"--lang", "zh"})
           .withPrepare(SeedFinishedFirstCharacter)
           .withScript(
               Script({"dump {run}/home.jsonl", "tap @UICanvas/HomePage/SettingsBtn", "wait 0.5"}))
           .withFrames(90),
       [](const PlayResult& r) {
         ShowsHome(r.scriptDump("home.jsonl"), "juese_06", "第3关", "角色", "设置");
         EXPECT_EQ(r.dump.text(kHome + "GalleryBtn/Label"), "相册");
         EXPECT_TRUE(r.dump.shown("UICanvas/Settings/Panel"));
       }},
  };
  return cases;
}

class HomeScreen : public testing::TestWithParam<HomeCase> {};

TEST_P(HomeScreen, ReachesEveryScreen) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, HomeScreen, testing::ValuesIn(Cases()), bbtest::PlayCaseName());

}  // namespace homescreen
