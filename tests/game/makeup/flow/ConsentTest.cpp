// The consent gate of start-up: nothing is tracked and no ad is shown until the player agrees;
// the agreement starts what start-up held back, once; an agreement of an earlier run tracks from
// the start.
#include <gtest/gtest.h>

#include "game/services/Attribution.h"
#include "support/ScreensFixture.h"

namespace {

using eng::Json;

class Consent : public bbtest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();  // starts the flow with no agreement on record
    world.CreateNode("Adjust")->AddComponent<bb::Attribution>();
  }
  // Bridge lines that track something or show an ad.
  std::vector<Json> Tracked() {
    std::vector<Json> out;
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line);
      std::string object = j["object"], method = j["method"];
      if (object == "analytics" || object == "attribution" ||
          (object == "ads" && method.rfind("show", 0) == 0))
        out.push_back(j);
    }
    return out;
  }
  void Agree() {
    world.prefs().SetInt("UserChooseAgree", 1);  // what the panel's own handler stores first
    flow->PrivacyCallback();
  }
  size_t Count(const char* method) { return Calls(method).size(); }
};

TEST_F(Consent, TrackingAndAdsWaitForTheAgreementAndStartOnce) {
  EXPECT_TRUE(Tracked().empty());
  // The banner a character load asks for is held back, and so is an interstitial.
  flow->LoadCharacterFromIndex(0);
  EXPECT_EQ(Count("showBanner"), 0u);
  bb::GameRoot::config().showInter = 1;
  EXPECT_FALSE(flow->ads().ShowInterstitial([] {}));
  EXPECT_EQ(Count("initEventTracker"), 0u);

  Agree();
  for (const char* m : {"initEventTracker", "initThinkingData", "start", "showBanner"})
    EXPECT_EQ(Count(m), 1u) << m;
  EXPECT_EQ(Events("app_open").size(), 1u);
  // Agreeing again, or the start-up finishing after the agreement, starts nothing more.
  Agree();
  flow->InitController();
  EXPECT_EQ(Count("initEventTracker"), 1u);
  EXPECT_EQ(Events("app_open").size(), 1u);
  EXPECT_EQ(Count("showBanner"), 1u);
}

TEST_F(Consent, AnAgreementOfAnEarlierRunTracksFromTheStart) {
  world.prefs().SetInt("UserChooseAgree", 1);
  flow->InitController();
  EXPECT_EQ(Count("initEventTracker"), 1u);
  EXPECT_EQ(Events("app_open").size(), 1u);
  flow->LoadCharacterFromIndex(0);
  EXPECT_EQ(Count("showBanner"), 1u);
}

}  // namespace
