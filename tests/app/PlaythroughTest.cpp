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

// As Script, with time for start-up to reach the flow controller before Start is tapped: the
// configuration is read in real time while headless frames run as fast as they can, so under
// load the short preamble can tap Start before the home screen listens.
std::string SettledScript(std::initializer_list<const char*> lines) {
  std::string s =
      "wait 0.5\ntap @UICanvas/Consent/Panel/AgreeBtn\nwait 5\ntap @UICanvas/HomePage/StartBtn\n"
      "wait 2\n";
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

// Bridge lines that track the player or show an ad.
std::vector<nlohmann::json> Tracking(const PlayResult& r) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& l : r.bridge) {
    std::string object = l.value("object", ""), method = l.value("method", "");
    if (object == "analytics" || object == "attribution" ||
        (object == "ads" && method.rfind("show", 0) == 0))
      out.push_back(l);
  }
  return out;
}

// The methods of the bridge lines, in order.
std::vector<std::string> Methods(const PlayResult& r) {
  std::vector<std::string> out;
  for (const nlohmann::json& l : r.bridge)
    out.push_back(l.value("method", ""));
  return out;
}

// Whether a appears before b in the bridge log (both present).
bool Before(const PlayResult& r, const std::string& a, const std::string& b) {
  auto m = Methods(r);
  auto ia = std::find(m.begin(), m.end(), a), ib = std::find(m.begin(), m.end(), b);
  return ia != m.end() && ib != m.end() && ia < ib;
}

// The tab bar sits at the screen's bottom edge, or right above the banner when one is shown,
// and the banner never covers it.
void TabBarClearOfTheBanner(const PlayResult& r, bool bannerShown) {
  ASSERT_TRUE(r.dump.shown("UICanvas/BottomBar"));
  auto bar = r.dump.rect("UICanvas/BottomBar");
  ASSERT_EQ(bar.size(), 4u);
  float barBottom = bar[1] + bar[3];
  EXPECT_EQ(r.dump.shown("AdOverlay/Banner"), bannerShown);
  if (!bannerShown) {
    EXPECT_FLOAT_EQ(barBottom, 960);
    return;
  }
  auto banner = r.dump.rect("AdOverlay/Banner");
  ASSERT_EQ(banner.size(), 4u);
  EXPECT_FLOAT_EQ(barBottom, banner[1]) << "the bar rests right on the banner";
  EXPECT_FLOAT_EQ(banner[1] + banner[3], 960);
}

// Start-up reached the flow controller (its update prompt asked for the version, after the
// configuration did): the documents are read in real time, the frames run faster.
bool ControllerStarted(const PlayResult& r) {
  return r.bridgeCalls("getVerName").size() >= 2;
}

nlohmann::json AgreedBefore() {
  return nlohmann::json{{"UserChooseAgree", 1}};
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

      // ---- consent, ads and the tab bar ----
      {"BeforeTheConsentTapNothingIsTracked", PlayRun().withScript("wait 8\n").withFrames(600),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/Consent/Panel/AgreeBtn"));
         EXPECT_TRUE(ControllerStarted(r));
         EXPECT_TRUE(Tracking(r).empty()) << Tracking(r).front().dump();
         EXPECT_FALSE(r.dump.shown("AdOverlay/Banner"));
       }},
      {"RefusingQuitsWithNothingTracked",
       PlayRun().withScript("wait 0.5\ntap @UICanvas/Consent/Panel/RefuseBtn\nwait 2\n"),
       [](const PlayResult& r) {
         EXPECT_TRUE(Tracking(r).empty()) << Tracking(r).front().dump();
         EXPECT_TRUE(r.pref("UserChooseAgree").is_null());
         EXPECT_TRUE(r.pref("FirstEnter").is_null());
       }},
      {"AgreeingStartsTrackingAndTheBannerClearOfTheTabBar",
       PlayRun().withScript(SettledScript({})).withFrames(540),
       [](const PlayResult& r) {
         EXPECT_EQ(r.bridgeCalls("initEventTracker").size(), 1u);
         EXPECT_TRUE(Before(r, "checkPermission", "initEventTracker"));  // after the tap
         EXPECT_TRUE(Before(r, "initThinkingData", "logThinkingDataEvent"));
         ASSERT_FALSE(r.bridgeCalls("logThinkingDataEvent").empty());
         EXPECT_EQ(r.bridgeCalls("logThinkingDataEvent")[0]["args"][0], "app_open");
         EXPECT_EQ(r.bridgeCalls("showBanner").size(), 1u);
         TabBarClearOfTheBanner(r, true);
       }},
      {"AttributionHandOffAfterConsent", PlayRun().withScript(SettledScript({})).withFrames(540),
       [](const PlayResult& r) {
         for (auto [a, b] : {std::pair{"start", "updateAdImpressionData"},
                             {"updateAdImpressionData", "setUserProperty"},
                             {"setUserProperty", "logTaskEventWithPage"},
                             {"logTaskEventWithPage", "saveAttribution"},
                             {"saveAttribution", "updateTrackerNetwork"}})
           EXPECT_TRUE(Before(r, a, b)) << a << " before " << b;
         auto tasks = r.bridgeCalls("logTaskEventWithPage");
         ASSERT_EQ(tasks.size(), 2u);
         EXPECT_EQ(
             tasks[0]["args"],
             nlohmann::json::parse(R"(["adjust","content","adjuststart",true,{"tech":"1"}])"));
         EXPECT_EQ(tasks[1]["args"][2], "adjustresult");
         EXPECT_TRUE(tasks[1]["args"][4].contains("duration"));
         auto ids = r.bridgeCalls("setUserProperty");
         ASSERT_EQ(ids.size(), 2u);
         EXPECT_EQ(ids[0]["args"][0], nlohmann::json({{"attribution_id", ""}}));
         std::string adid = ids[1]["args"][0]["attribution_id"];
         EXPECT_FALSE(adid.empty());
         nlohmann::json once;
         for (auto& l : r.bridgeCalls("setThinkingDataUserOnce"))
           if (l["args"][0].contains("adid")) once = l["args"][0];
         for (const char* key : {"adid", "network", "adgroup", "campaign", "creative", "clickLabel",
                                 "trackerName", "trackerToken"})
           EXPECT_TRUE(once.contains(key)) << key;
         EXPECT_EQ(once["adid"], adid);
         bool source = false;
         for (auto& l : r.bridgeCalls("setThinkingDataUserProperty"))
           source |= l["args"][0].contains("USER_SOURCE") && l["args"][0].contains("USER_CAMPAIGN");
         EXPECT_TRUE(source);
       }},
      {"AnEarlierAgreementIsNotAskedAgainAndTracksFromTheStart",
       PlayRun()
           .withScript("wait 8\n")
           .withFrames(600)
           .withPrepare([](const std::filesystem::path& data) {
             std::ofstream(data / "prefs.json") << AgreedBefore().dump();
           }),
       [](const PlayResult& r) {
         EXPECT_FALSE(r.dump.shown("UICanvas/Consent"));
         EXPECT_TRUE(ControllerStarted(r));
         EXPECT_EQ(r.bridgeCalls("initEventTracker").size(), 1u);
         EXPECT_EQ(r.bridgeCalls("checkPermission").size(), 0u);  // no new request
       }},
      {"WithoutAdsTheLevelPlaysOnAndNoBannerShows",
       PlayRun()
           .withArgs({"--ads", "none"})
           .withScript(SettledScript({"tap @UICanvas/NextToolBtn", "wait 1.5"}))
           .withFrames(660),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         EXPECT_EQ(r.bridgeCalls("showBanner").size(), 1u);  // asked, nothing came
         TabBarClearOfTheBanner(r, false);
         EXPECT_FALSE(r.dump.shown("UICanvas/NextToolBtn"));  // the next tool is at work
       }},
      {"FailingAdsAreHandledAndTheLevelPlaysOn",
       PlayRun()
           .withArgs({"--ads", "fail"})
           .withScript(SettledScript({"tap @UICanvas/NextToolBtn", "wait 1.5"}))
           .withFrames(660),
       [](const PlayResult& r) {
         EXPECT_EQ(r.dump.text("UICanvas/LevelText"), "Level 1");
         TabBarClearOfTheBanner(r, false);
         EXPECT_FALSE(r.dump.shown("UICanvas/NextToolBtn"));
       }},
      {"TabsAnswerTapsAndTheLockedStoryTabSaysSo",
       PlayRun()
           .withScript(SettledScript({"tap @UICanvas/BottomBar/TabMakeup",
                                      "tap @UICanvas/BottomBar/TabStory", "wait 0.3"}))
           .withFrames(520),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/UnlockMsg"));
         EXPECT_EQ(r.dump.text("UICanvas/BottomBar/UnlockMsg/Text"), "Coming soon");
         // The makeup tab stays the selected one; the story tab is locked.
         EXPECT_FALSE(r.dump.node("UICanvas/BottomBar/TabMakeup/Selected")->value("hidden", false));
         EXPECT_TRUE(r.dump.node("UICanvas/BottomBar/TabStory/Selected")->value("hidden", false));
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi/Lock"));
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
