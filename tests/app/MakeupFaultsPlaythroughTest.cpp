// The makeup mode as a new player meets it, on the main scene: a finished step's look survives a
// restart, a press that a button takes never reaches a tool, tools stay clear of the tab bar, the
// step counters follow what happens, likes read alike on every screen, and a reset takes the
// gallery with the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/common/SaveKeys.h"
#include "support/Playthrough.h"

// Named apart from the other playthrough tables, which a unity batch may compile with it.
namespace makeup_faults {
namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

using bbtest::PlayCase;

std::string Script(std::initializer_list<std::string> lines) {
  std::string s = bbtest::kAgreeAndStart;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

// A data folder that starts with these preferences, the player having agreed before.
std::function<void(const fs::path&)> WithPrefs(nlohmann::json prefs) {
  return [prefs](const fs::path& dir) mutable {
    prefs["UserChooseAgree"] = 1;
    std::ofstream(dir / "prefs.json") << prefs.dump();
  };
}

// One stored look of the first character's first playthrough, with likes.
const std::string kLook = keys::GalleryName(0, "juese_01");
std::function<void(const fs::path&)> WithGalleryLook(int likes) {
  return [likes](const fs::path& dir) {
    fs::create_directories(dir / "gallery");
    eng::Image look(512, 421, eng::Pixel{255, 214, 228, 255});
    ASSERT_TRUE(look.SavePng((dir / "gallery" / (kLook + ".png")).string()));
    WithPrefs({{keys::Likes(kLook), likes}})(dir);
  };
}

std::string HomeScript(std::initializer_list<const char*> lines) {
  std::string s = "wait 0.5\n";
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

const std::string kTweezers = "ToolParent/NieZi/Body";

const std::vector<PlayCase>& Cases() {
  static const std::vector<PlayCase> cases = {
      // The tweezers wait for the player; a tap on the settings gear opens the settings and
      // leaves the tweezers where they were, and so does the tap that closes them.
      {"ButtonTapsLeaveTheToolWhereItIs",
       PlayRun()
           .withScript(Script({"wait 2", "dump {run}/before.jsonl", "tap @UICanvas/SettingsBtn",
                               "wait 0.5", "dump {run}/open.jsonl",
                               "tap @UICanvas/Settings/Panel/CloseBtn", "wait 0.5"}))
           .withFrames(420),
       [](const PlayResult& r) {
         auto before = r.scriptDump("before.jsonl").rect(kTweezers);
         ASSERT_EQ(before.size(), 4u);
         EXPECT_TRUE(r.scriptDump("open.jsonl").shown("UICanvas/Settings"));
         EXPECT_EQ(r.scriptDump("open.jsonl").rect(kTweezers), before) << "the gear's tap";
         EXPECT_FALSE(r.dump.shown("UICanvas/Settings"));
         EXPECT_EQ(r.dump.rect(kTweezers), before) << "the close button's tap";
       }},
      // The tweezers count a step for each nose hair they pull; between the steps the tab bar
      // is up, and it goes down for the foam, which rests and works above the screen's bottom.
      {"TweezersCountEachNoseHairAndTheBarGivesTheFoamTheScreen",
       PlayRun()
           .withScript(Script({"wait 2", "press 385 700", "move 286 584 0.6", "wait 0.3",
                               "move 286 650 0.2", "wait 1.2", "release", "wait 0.3",
                               "dump {run}/one.jsonl", "press 300 600", "move 254 560 0.5",
                               "wait 0.2", "move 254 630 0.2", "wait 1.2", "release", "wait 1.5",
                               "dump {run}/done.jsonl", "tap @UICanvas/NextToolBtn", "wait 2.5"}))
           .withFrames(840),
       [](const PlayResult& r) {
         EXPECT_EQ(r.scriptDump("one.jsonl").text("UICanvas/TitleBar/NieZi/StepText"), "1/2");
         bbtest::SceneDump done = r.scriptDump("done.jsonl");
         EXPECT_EQ(done.text("UICanvas/TitleBar/NieZi/StepText"), "2/2");
         EXPECT_TRUE(done.shown("UICanvas/NextToolBtn"));
         auto bar = done.rect("UICanvas/BottomBar");
         ASSERT_EQ(bar.size(), 4u);
         EXPECT_LT(bar[1], 960) << "the bar is up between the steps";
         bar = r.dump.rect("UICanvas/BottomBar");
         ASSERT_EQ(bar.size(), 4u);
         EXPECT_GE(bar[1], 960) << "the bar is down while the foam works";
         ASSERT_TRUE(r.dump.shown("ToolParent/PaoMo"));
       }},
      // Without ads a locked hairstyle is the player's at once, and the game says it is free.
      {"ALockedVariantTakenWithoutAVideoSaysItIsFree",
       PlayRun()
           .withArgs({"--ads", "none"})
           .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 2",
                                   "tap @UICanvas/DressingSelectPanel/Content/2", "wait 0.5"}))
           .withFrames(210)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,5"}})),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref("juese_01_toufa_"), 2);
         EXPECT_TRUE(r.dump.shown("UICanvas/FreeNotice/Message"));
         EXPECT_EQ(r.dump.text("UICanvas/FreeNotice/Message/Text"),
                   "No video right now: this one is free!");
         EXPECT_FALSE(r.dump.shown("UICanvas/DressingSelectPanel/Content/2/LockIcon"));
       }},
      // The first tool of the game: once the tweezers rest, the hint hand shows the drag; the
      // player's press takes it away for good.
      {"TheFirstToolOfItsKindShowsItsDragWithTheHintHand",
       PlayRun()
           .withScript(Script({"wait 2.5", "dump {run}/hint.jsonl", "press 385 700",
                               "move 286 584 0.6", "wait 0.3"}))
           .withFrames(420),
       [](const PlayResult& r) {
         bbtest::SceneDump hint = r.scriptDump("hint.jsonl");
         ASSERT_TRUE(hint.shown("ToolParent/DragHint"));
         EXPECT_EQ(hint.node("ToolParent/DragHint")->value("sprite", ""), "Tools/Hand_press");
         EXPECT_EQ(r.dump.node("ToolParent/DragHint"), nullptr);
         EXPECT_EQ(r.pref(keys::ToolHintSeen("NieZi")), 1);
       }},
      {"AToolKindSeenBeforeShowsNoHintHand",
       PlayRun()
           .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 4.5"}))
           .withFrames(330)
           .withPrepare(WithPrefs({{keys::ToolHintSeen("NieZi"), 1}})),
       [](const PlayResult& r) {
         ASSERT_NE(r.dump.node(kTweezers), nullptr);
         EXPECT_EQ(r.dump.node("ToolParent/DragHint"), nullptr);
       }},
      // juese_06's second level opens with the eyeliner: while its shades are offered, the
      // close-up view keeps the right eye clear of the panel.
      {"TheShadePanelLeavesTheRightEyeInView",
       PlayRun()
           .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 2.5"}))
           .withFrames(200)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "1,1"}})),
       [](const PlayResult& r) {
         ASSERT_TRUE(r.dump.shown("UICanvas/ToolSelectPanel"));
         auto panel = r.dump.rect("UICanvas/ToolSelectPanel");
         for (const char* part : {"yanBaiRight", "yanQiuRight"}) {
           auto eye = r.dump.rect(std::string("LevelBase/juese_06/face/eyes/") + part);
           ASSERT_EQ(eye.size() + panel.size(), 8u) << part;
           EXPECT_LE(eye[0] + eye[2], panel[0]) << part;
         }
       }},
      // The development log of a verbose run is English: the attribution's answer included.
      {"AVerboseLogIsEnglish",
       PlayRun().withArgs({"--verbose"}).withScript(Script({"wait 1"})).withFrames(240),
       [](const PlayResult& r) {
         EXPECT_NE(r.log.find("attribution reported: network"), std::string::npos);
         EXPECT_EQ(r.log.find("percent: "), std::string::npos);
         EXPECT_TRUE(std::all_of(r.log.begin(), r.log.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x80;
         })) << "a line that is not English";
       }},
      // A look of 17,059 likes reads 17.1k in the gallery, as the finish screen counts it.
      {"GalleryLikesRoundToNearestAsTheFinishScreenDoes",
       PlayRun()
           .withScript(HomeScript({"tap @UICanvas/HomePage/GalleryBtn", "wait 1"}))
           .withFrames(120)
           .withPrepare(WithGalleryLook(17059)),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/GalleryUI/Header/LikesNum"), "17.1k");
         EXPECT_EQ(r.dump.text("UICanvas/GalleryUI/Grid/Content/Row/Cell/LikeNumText"), "17.1k");
       }},
      // Reset progress starts the looks over with the characters: the gallery folder is empty.
      {"ResetProgressEmptiesTheGallery",
       PlayRun()
           .withScript(
               HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 2", "tap @UICanvas/SettingsBtn",
                           "wait 0.5", "tap @UICanvas/Settings/Panel/ResetBtn", "wait 1.2",
                           "tap @UICanvas/ConfirmUI/Panel/OkBtn", "wait 1"}))
           .withFrames(400)
           .withPrepare(WithGalleryLook(2997)),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/Consent")) << "the game started over";
         EXPECT_TRUE(r.pref(keys::Likes(kLook)).is_null());
         EXPECT_TRUE(r.gallery.empty());
       }},
  };
  return cases;
}

class MakeupFaults : public testing::TestWithParam<PlayCase> {};

TEST_P(MakeupFaults, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, MakeupFaults, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

// Level 3 of juese_01 played to its end (the crease and the false lashes), the game closed, then
// started again: level 4 opens with both on, open eyes, and the finished flags kept.
TEST(MakeupRestart, AFinishedStepsEyeMakeupSurvivesARestart) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  PlayResult first = bbtest::Play(PlayRun()
                                      .withAutoplay("makeup:1")
                                      .withFrames(4200)
                                      .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,2"}})));
  SCOPED_TRACE("first run:\n" + first.log);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(first.pref(keys::kMakeupProgress), "0,3");
  const std::string lashes = keys::EyeFinished("juese_01", keys::Eye::falseLashes);
  const std::string crease = keys::EyeFinished("juese_01", keys::Eye::doubleEyelid);
  ASSERT_EQ(first.pref(lashes), 1);
  ASSERT_EQ(first.pref(crease), 1);
  int variant = first.pref("juese_01_jiajiemao_").get<int>();

  const fs::path saved = first.dataDir / "prefs.json";
  PlayResult again = bbtest::Play(
      PlayRun()
          .withScript(HomeScript({"tap @UICanvas/HomePage/StartBtn", "wait 2"}))
          .withFrames(180)
          .withPrepare([saved](const fs::path& dir) { fs::copy_file(saved, dir / "prefs.json"); }));
  SCOPED_TRACE("second run:\n" + again.log);
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.dump.text("UICanvas/LevelText"), "Level 4");
  EXPECT_EQ(again.pref(lashes), 1);
  EXPECT_EQ(again.pref(crease), 1);
  const std::string eyes = "LevelBase/juese_01/face/eyes/";
  const std::string v = std::to_string(variant);
  for (const char* side : {"Right", "Left"}) {
    EXPECT_TRUE(again.dump.shown(eyes + "jiajiemao/shangzheng" + side + "_" + v)) << side;
    EXPECT_TRUE(again.dump.shown(eyes + "jiajiemao/xia" + side + "_" + v)) << side;
    EXPECT_TRUE(again.dump.shown(eyes + "shuangyanpi" + side)) << side;
    EXPECT_FALSE(again.dump.shown(eyes + "yanpi" + side)) << side << ": the lids are open";
    EXPECT_FALSE(again.dump.shown(eyes + "jiajiemao/shangbanzheng" + side + "_" + v)) << side;
  }
}

}  // namespace
}  // namespace makeup_faults
