// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/TestHttpServer.h"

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

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A server that takes the connection and never answers, for the whole test run.
std::string SilentServer() {
  static bbtest::TestHttpServer* server = [] {
    auto* s = new bbtest::TestHttpServer;
    s->SetSilent(true);
    return s;
  }();
  return server->base();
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

      // ---- a hostile data folder and network ----
      // A roster of characters this build lacks, cached by an earlier run: the game still
      // starts, on the shipped roster.
      {"PlantedRosterCacheFallsBackToTheShippedRoster",
       PlayRun()
           .withServer(bbtest::TestHttpServer::DeadBase())
           .withPrepare([](const fs::path& data) {
             WriteFile(data / "download/googlechar_config.json",
                       R"({"levels":["juese_10","zzz"]})");
           })
           .withScript(Script({}))
           .withFrames(240),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_01"));
       }},
      {"FifoInTheGalleryDoesNotHangStartUp",
       PlayRun()
           .withPrepare([](const fs::path& data) {
             fs::create_directories(data / "gallery");
             ::mkfifo((data / "gallery/00000000-juese_01.png").c_str(), 0644);
             WriteFile(data / "prefs.json", R"({"Likes_00000000-juese_01": 900})");
           })
           .withFrames(120),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/HomePage"));
         EXPECT_FALSE(r.dump.shown("UICanvas/HomePage/GalleryBtn"));
       }},
      // One bad byte costs nothing: the store comes back from its last good copy, and the
      // damaged file joins the earlier backup instead of replacing it.
      {"DamagedPrefsAreRestoredFromTheLastGoodCopy",
       PlayRun()
           .withPrepare([](const fs::path& data) {
             WriteFile(data / "prefs.json", "{\"makeup_progress\": \"0,1\", \x01");
             WriteFile(data / "prefs.json.good",
                       R"({"makeup_progress": "0,1", "UserChooseAgree": 1})");
             WriteFile(data / "prefs.json.bad", "an older backup");
           })
           .withScript(Script({}))
           .withFrames(240),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref("makeup_progress"), "0,1");
         EXPECT_FALSE(r.dump.shown("UICanvas/Consent")) << "the agreement was restored too";
         EXPECT_EQ(ReadFile(r.dataDir / "prefs.json.bad"), "an older backup");
         EXPECT_EQ(ReadFile(r.dataDir / "prefs.json.bad.1"), "{\"makeup_progress\": \"0,1\", \x01");
       }},
      // Numbers at the end of int in a damaged store start the game cleanly (the sanitizer
      // build stops on any overflow).
      {"HugeSavedNumbersStartCleanly",
       PlayRun()
           .withPrepare([](const fs::path& data) {
             WriteFile(data / "prefs.json", R"({"makeup_progress": "0,2147483647",
                 "last_gallery_num": 2147483647, "player_role_num": 2147483647})");
           })
           .withScript(Script({}))
           .withFrames(240),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_EQ(r.pref("last_gallery_num"), 2147483647);
       }},
      // A server that never answers: Start says the game is getting ready instead of doing
      // nothing.
      {"SlowServerSaysGettingReadyOnStart",
       PlayRun()
           .withServer(SilentServer())
           .withScript("wait 0.3\ntap @UICanvas/Consent/Panel/AgreeBtn\nwait 0.3\n"
                       "tap @UICanvas/HomePage/StartBtn\nwait 0.1\n")
           .withFrames(60),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/HomePage"));
         EXPECT_EQ(r.dump.text("UICanvas/HomePage/StartBtn/Label"), "Getting ready…");
       }},
      // The version comes from outside; bytes that are not UTF-8 must not cut the start-up.
      {"AppVersionThatIsNotUtf8KeepsTheStartUpAnalytics",
       PlayRun().withArgs({"--app-version", "1.0\xff"}).withScript(Script({})).withFrames(240),
       [](const PlayResult& r) {
         EXPECT_EQ(r.log.find("exception"), std::string::npos);
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         bool version = false;
         for (auto& call : r.bridgeCalls("setThinkingDataUserProperty"))
           version = version || call.dump().find("app_version") != std::string::npos;
         EXPECT_TRUE(version);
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
