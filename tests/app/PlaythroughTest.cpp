// The game played as a player meets it: the release program on the main scene, driven by an
// input script or the autoplay, judged by what is on screen at exit and what is kept on disk.
// Each row of the table is one run; a new screen or behaviour adds a row.
#include <gtest/gtest.h>

#include <algorithm>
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

// Seeds the saved progress ("character,level"), as a returning player has it.
std::function<void(const std::filesystem::path&)> Progress(const char* progress) {
  return [progress](const std::filesystem::path& dir) {
    std::ofstream(dir / "prefs.json") << nlohmann::json{{"makeup_progress", progress}}.dump();
  };
}

bool IsPng(const std::filesystem::path& file) {
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  char head[8] = {};
  std::ifstream(file, std::ios::binary).read(head, sizeof head);
  return std::equal(head, head + 8, kSignature) && std::filesystem::file_size(file) > 1000;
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
      // ---- the makeup flow, played by the autoplay ----
      // Level 1 of juese_01 (two of its steps have tools), its finish screen, then level 2.
      {"LevelThroughItsFinishScreenIntoTheNext",
       PlayRun().withAutoplay("makeup:1").withFrames(2400),
       [](const PlayResult& r) {
         EXPECT_NE(r.log.find("juese_01 Level 1 step 3/4 GuaDao done"), std::string::npos);
         EXPECT_NE(r.log.find("juese_01 Level 1 finish screen passed"), std::string::npos);
         EXPECT_FALSE(r.dump.shown("UICanvas/FinishUI"));
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 2");
         EXPECT_EQ(r.pref("makeup_progress"), "0,1");
         // Only the razor is liked: the foam is not, and the two steps without a tool earn
         // nothing.
         EXPECT_GE(r.pref("Likes_00000000-juese_01"), 500);
         EXPECT_LE(r.pref("Likes_00000000-juese_01"), 999);
         EXPECT_TRUE(r.gallery.empty());
       }},
      // juese_04's level 3 ends with the powder: an interstitial comes before the finish screen.
      {"FinishScreenOpensAfterTheInterstitialCloses",
       PlayRun().withAutoplay("makeup:1").withFrames(2400).withPrepare(Progress("2,2")),
       [](const PlayResult& r) {
         EXPECT_EQ(r.bridgeCalls("showInterstitial").size(), 1u);
         EXPECT_NE(r.log.find("interstitial closed"), std::string::npos);
         EXPECT_NE(r.log.find("juese_04 Level 3 finish screen passed"), std::string::npos);
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 4");
         EXPECT_EQ(r.pref("makeup_progress"), "2,3");
       }},
      // juese_01's last level: the look goes to the gallery, the unlock screen leads to juese_06.
      {"LastLevelThroughTheGalleryAndTheUnlockScreenIntoTheNextCharacter",
       PlayRun().withAutoplay("makeup:1").withFrames(1800).withPrepare(Progress("0,5")),
       [](const PlayResult& r) {
         EXPECT_NE(r.log.find("juese_01 unlock screen passed"), std::string::npos);
         ASSERT_EQ(r.gallery.size(), 1u);
         EXPECT_EQ(r.gallery[0].filename(), "00000000-juese_01.png");
         EXPECT_TRUE(IsPng(r.gallery[0]));
         EXPECT_EQ(r.pref("juese_01_finished"), 1);
         EXPECT_EQ(r.pref("player_role_num"), 2);
         EXPECT_EQ(r.pref("makeup_progress"), "1,0");
         EXPECT_FALSE(r.dump.shown("UICanvas/UnlockUI"));
         EXPECT_TRUE(r.dump.shown("LevelBase/juese_06"));
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         bool unlocked = false;
         for (const auto& call : r.bridgeCalls("logThinkingDataEvent"))
           unlocked = unlocked ||
                      call["args"] == nlohmann::json::parse(R"(["unlock",{"role":"juese_06"}])");
         EXPECT_TRUE(unlocked);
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
