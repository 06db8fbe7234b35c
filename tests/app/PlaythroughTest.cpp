// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/Startup.h"
#include "support/Playthrough.h"
#include "support/TestHttpServer.h"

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

namespace fs = std::filesystem;
namespace keys = bb::SaveKeys;

// A data folder as an earlier run left it: the player agreed on consent, plus the given prefs.
void WritePrefs(const fs::path& dataDir, nlohmann::json prefs) {
  prefs["UserChooseAgree"] = 1;
  std::ofstream(dataDir / "prefs.json") << prefs.dump();
}

// One stored look of the first character's first playthrough, with likes.
const std::string kLook = keys::GalleryName(0, "juese_01");
void SeedGalleryLook(const fs::path& dataDir) {
  fs::create_directories(dataDir / "gallery");
  eng::Image look(512, 421, eng::Pixel{255, 214, 228, 255});
  ASSERT_TRUE(look.SavePng((dataDir / "gallery" / (kLook + ".png")).string()));
  WritePrefs(dataDir, {{keys::Likes(kLook), 2997}});
}

// The second character in play, the first one finished.
void SeedFinishedFirstCharacter(const fs::path& dataDir) {
  WritePrefs(
      dataDir,
      {{keys::Finished("juese_01"), 1}, {keys::kMakeupProgress, "1,0"}, {keys::kPlayerRoleNum, 2}});
}

// A configuration server whose default channel has published a far newer version.
std::string NewerChannelConfigBase() {
  static bbtest::TestHttpServer server;
  static const bool routed = [] {
    server.Route("/googleconfig.json", 200,
                 R"({"channelConfigs":[{"channelName":"default","latestVersion":"999.0.0",)"
                 R"("storeUrl":"https://store.example/blushbox"}]})");
    return true;
  }();
  (void)routed;
  return server.base();
}

// What the bridge answered for every version-name request.
std::vector<std::string> VersionAnswers(const PlayResult& r) {
  std::vector<std::string> out;
  for (const nlohmann::json& call : r.bridgeCalls("getVerName"))
    out.push_back(call.value("result", "?"));
  return out;
}

std::string Script(std::initializer_list<const char*> lines) {
  std::string s = bbtest::kAgreeAndStart;
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

// A script that starts on the home screen of an earlier player (no consent dialog).
std::string HomeScript(std::initializer_list<const char*> lines) {
  std::string s = "wait 0.5\n";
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
      // ---- home, gallery and viewer ----
      {"HomeToGalleryInOneTapThenViewerAndBack",
       PlayRun()
           .withPrepare(SeedGalleryLook)
           .withScript(HomeScript(
               {"dump $DATA/home.jsonl", "tap @UICanvas/HomePage/GalleryBtn", "wait 1",
                "dump $DATA/gallery.jsonl",
                "tap @UICanvas/GalleryUI/Grid/Content/Row/Cell/MainIcon/CellImage", "wait 0.6",
                "dump $DATA/viewer.jsonl", "tap @UICanvas/GalleryUI/Viewer/Panel/CloseBtn",
                "wait 0.6", "dump $DATA/closed.jsonl", "tap @UICanvas/GalleryUI/Header/BackBtn",
                "wait 1"}))
           .withFrames(330),
       [](const PlayResult& r) {
         auto home = bbtest::SceneDump::Read(r.dataDir / "home.jsonl");
         EXPECT_TRUE(home.shown("UICanvas/HomePage/GalleryBtn"));
         // One tap: the gallery is in place with the look and its likes, the home screen gone.
         auto gallery = bbtest::SceneDump::Read(r.dataDir / "gallery.jsonl");
         EXPECT_TRUE(gallery.shown("UICanvas/GalleryUI"));
         EXPECT_FALSE(gallery.shown("UICanvas/HomePage"));
         ASSERT_FALSE(gallery.rect("UICanvas/GalleryUI").empty());
         EXPECT_EQ(gallery.rect("UICanvas/GalleryUI")[0], 0.0f) << "not slid in";
         EXPECT_EQ(gallery.text("UICanvas/GalleryUI/Header/PostNum"), "1");
         EXPECT_EQ(gallery.text("UICanvas/GalleryUI/Header/LikesNum"), "2997");
         // The viewer frames the look with its character's artwork.
         auto viewer = bbtest::SceneDump::Read(r.dataDir / "viewer.jsonl");
         EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/RawImage"));
         EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/Background"));
         EXPECT_TRUE(viewer.shown("UICanvas/GalleryUI/Viewer/Panel/Front"));
         auto closed = bbtest::SceneDump::Read(r.dataDir / "closed.jsonl");
         EXPECT_FALSE(closed.shown("UICanvas/GalleryUI/Viewer"));
         EXPECT_TRUE(closed.shown("UICanvas/GalleryUI"));
         // Back: the home screen again, with its gallery button; the look is still kept.
         EXPECT_TRUE(r.dump.shown("UICanvas/HomePage/GalleryBtn"));
         EXPECT_FALSE(r.dump.shown("UICanvas/GalleryUI"));
         EXPECT_EQ(r.gallery.size(), 1u);
         EXPECT_EQ(r.pref(keys::Likes(kLook)), 2997);
       }},
      // ---- character select ----
      {"CharacterSelectShowsTheFinishedOneBesideTheCurrentAndSwitches",
       PlayRun()
           .withPrepare(SeedFinishedFirstCharacter)
           .withScript(HomeScript(
               {"tap @UICanvas/HomePage/StartBtn", "wait 2", "tap @UICanvas/SelectCharBtn",
                "wait 0.5", "dump $DATA/select.jsonl",
                "tap @UICanvas/SelectCharUI/Panel/Content/juese_01/Toggle", "wait 0.3",
                "dump $DATA/picked.jsonl", "tap @UICanvas/SelectCharUI/Panel/OKBtn", "wait 1.5"}))
           .withFrames(330),
       [](const PlayResult& r) {
         const std::string row = "UICanvas/SelectCharUI/Panel/Content/";
         // One tap opens the screen with the current character first, the finished one beside it.
         auto select = bbtest::SceneDump::Read(r.dataDir / "select.jsonl");
         ASSERT_TRUE(select.shown(row + "juese_06"));
         ASSERT_TRUE(select.shown(row + "juese_01"));
         std::vector<float> current = select.rect(row + "juese_06"),
                            finished = select.rect(row + "juese_01");
         ASSERT_EQ(current.size(), 4u);
         ASSERT_EQ(finished.size(), 4u);
         EXPECT_EQ(current[1], finished[1]) << "not on one row";
         EXPECT_GE(finished[0], current[0] + current[2]) << "the icons overlap";
         EXPECT_TRUE(select.shown(row + "juese_06/BackSelect"));
         EXPECT_FALSE(select.shown(row + "juese_01/BackSelect"));
         auto picked = bbtest::SceneDump::Read(r.dataDir / "picked.jsonl");
         EXPECT_FALSE(picked.shown(row + "juese_06/BackSelect"));
         EXPECT_TRUE(picked.shown(row + "juese_01/BackSelect"));
         // OK plays the picked character from its first level.
         EXPECT_FALSE(r.dump.shown("UICanvas/SelectCharUI"));
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_01"));
         EXPECT_EQ(r.dump.node("LevelBase/juese_06"), nullptr);
         EXPECT_EQ(r.pref(keys::kMakeupProgress), "0,0");
       }},
      // ---- update prompt and the version name ----
      {"UpdatePromptWhenTheChannelPublishedANewerVersion",
       PlayRun()
           .withRemoteConfig()
           .withPrepare([](const fs::path& data) { WritePrefs(data, {}); })
           .withArgs({"--config-url", NewerChannelConfigBase()})
           .withScript(HomeScript(
               {"dump $DATA/prompt.jsonl", "tap @UICanvas/UpdateUI/Panel/CancelBtn", "wait 0.5"}))
           .withFrames(90),
       [](const PlayResult& r) {
         auto prompt = bbtest::SceneDump::Read(r.dataDir / "prompt.jsonl");
         EXPECT_TRUE(prompt.shown("UICanvas/UpdateUI/Panel/OkBtn"));
         EXPECT_FALSE(r.dump.shown("UICanvas/UpdateUI"));
         EXPECT_TRUE(r.dump.shown("UICanvas/HomePage"));
         EXPECT_TRUE(r.bridgeCalls("openURL").empty());
       }},
      {"SameVersionShowsNoUpdatePromptAndTheBridgeNamesTheVersion", PlayRun().withFrames(60),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("UICanvas/UpdateUI"));
         std::vector<std::string> answers = VersionAnswers(r);
         ASSERT_FALSE(answers.empty());
         for (const std::string& v : answers)
           EXPECT_EQ(v, bb::kAppVersion);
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
