#include "game/platform/DesktopBridge.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/scene/World.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/CommonUtils.h"
#include "support/TempDir.h"

namespace {

using eng::Json;

class Bridge : public ::testing::Test {
 protected:
  void Install(std::string ads = "available", std::string channel = "taptap") {
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{channel, "1.2.3", ads, dir.path()});
    bridge->openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    bb::PlatformBridge::Install(bridge);
  }
  void SetUp() override { Install(); }
  void TearDown() override { bb::PlatformBridge::Install(nullptr); }

  std::vector<Json> Lines() {
    std::vector<Json> lines;
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);)
      lines.push_back(Json::parse(line));
    return lines;
  }

  bbtest::TempDir dir;
  std::shared_ptr<bb::DesktopBridge> bridge;
  std::vector<std::string> opened;
  eng::World world;
};

TEST_F(Bridge, RecordsEveryFacadeCall) {
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  struct Case {
    std::function<void()> call;
    Json expected;  // object, method, args[, result]
  } cases[] = {
      {[&] { ads->ShowBanner(true); },
       {{"object", "ads"}, {"method", "showBanner"}, {"args", {true}}}},
      {[&] { ads->HideBanner(); },
       {{"object", "ads"}, {"method", "hideBanner"}, {"args", Json::array()}}},
      {[&] { bb::AdsRoot::ShowInterstitial(); },
       {{"object", "ads"}, {"method", "showInterstitial"}, {"args", {"MainGame"}}}},
      {[&] { bb::AdsRoot::ShowRewardVideo(); },
       {{"object", "ads"}, {"method", "showRewardVideo"}, {"args", {"MainGame"}}}},
      {[] { bb::CommonUtils::Vibrator(50); },
       {{"object", "utils"}, {"method", "vibrator"}, {"args", {50}}}},
      {[] { bb::CommonUtils::RequestAndroidPermission("android.permission.READ_PHONE_STATE"); },
       {{"object", "utils"},
        {"method", "requestPermission"},
        {"args", {"android.permission.READ_PHONE_STATE"}}}},
      {[] {
         bb::Analytics::SetThinkTrackEvent("enter", {{"role", "r1"}, {"index", 1}});
       },
       {{"object", "analytics"},
        {"method", "logThinkingDataEvent"},
        {"args", {"enter", {{"index", 1}, {"role", "r1"}}}}}},
      {[] { bb::Analytics::SetThinkTrackEvent("ad_show"); },
       {{"object", "analytics"},
        {"method", "logThinkingDataEvent"},
        {"args", {"ad_show", Json::object()}}}},
      {[] {
         bb::Analytics::SetThinkUser({{"app_version", "1.2.3"}});
       },
       {{"object", "analytics"},
        {"method", "setThinkingDataUserProperty"},
        {"args", {{{"app_version", "1.2.3"}}}}}},
      {[] {
         bb::Analytics::SetThinkUserOnce({{"in_date", "2026-12-22 10:00:00"}});
       },
       {{"object", "analytics"},
        {"method", "setThinkingDataUserOnce"},
        {"args", {{{"in_date", "2026-12-22 10:00:00"}}}}}},
      {[] {
         bb::Analytics::SetThinkUserAdd({{"n", 2}});
       },
       {{"object", "analytics"}, {"method", "setThinkingDataUserAdd"}, {"args", {{{"n", 2}}}}}},
      {[] { bb::Analytics::LogAdjustEvent("abc123"); },
       {{"object", "analytics"}, {"method", "logAdjustEvent"}, {"args", {"abc123"}}}},
      {[] { bb::Analytics::InitThinkingData("0123abcd"); },
       {{"object", "analytics"}, {"method", "initThinkingData"}, {"args", {"0123abcd"}}}},
      {[] { bb::EventTracker::InitEventTracker("blush", "0123abcd", "https://t.example"); },
       {{"object", "analytics"},
        {"method", "initEventTracker"},
        {"args", {"blush", "0123abcd", "https://t.example"}}}},
      // Answers are recorded with the call.
      {[] { EXPECT_EQ(bb::CommonUtils::GetChannelName("CHANNEL_NAME"), "taptap"); },
       {{"object", "utils"},
        {"method", "getChannelName"},
        {"args", {"CHANNEL_NAME"}},
        {"result", "taptap"}}},
      {[] { EXPECT_EQ(bb::CommonUtils::GetChannelName("OTHER"), ""); },
       {{"object", "utils"}, {"method", "getChannelName"}, {"args", {"OTHER"}}, {"result", ""}}},
      {[] { EXPECT_EQ(bb::AdsRoot::GetAppVersion(), "1.2.3"); },
       {{"object", "utils"},
        {"method", "getVerName"},
        {"args", Json::array()},
        {"result", "1.2.3"}}},
      {[] { EXPECT_TRUE(bb::CommonUtils::CheckAndroidPermission("p")); },
       {{"object", "utils"}, {"method", "checkPermission"}, {"args", {"p"}}, {"result", true}}},
      {[&] { EXPECT_TRUE(ads->IsAvailableInterstitial()); },
       {{"object", "ads"},
        {"method", "hasInterstitial"},
        {"args", Json::array()},
        {"result", true}}},
      {[] { EXPECT_TRUE(bb::CommonUtils::OpenURL("https://store.example/a?b=c")); },
       {{"object", "utils"},
        {"method", "openURL"},
        {"args", {"https://store.example/a?b=c"}},
        {"result", true}}},
  };
  for (auto& c : cases) {
    size_t before = Lines().size();
    c.call();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), before + 1) << c.expected.dump();
    EXPECT_EQ(lines.back(), c.expected);
  }
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/a?b=c"});
}

// The log lives in the data folder: a link planted under its name is not followed.
TEST_F(Bridge, NeverAppendsThroughAPlantedLink) {
  bbtest::TempDir outside;
  outside.Write("victim.txt", "keep me");
  std::filesystem::create_symlink(outside / "victim.txt", bridge->logPath());
  bb::Analytics::SetThinkTrackEvent("enter");
  EXPECT_EQ(eng::files::ReadText(outside / "victim.txt"), "keep me");
}

TEST_F(Bridge, DropsEmptyNamesAndMasksSecrets) {
  bb::Analytics::SetThinkTrackEvent("");
  bb::Analytics::LogAdjustEvent("");
  EXPECT_TRUE(Lines().empty());
  bb::EventTracker::LogTaskEventWithPage("adjust", "content", "adjuststart", true,
                                         {{"tech", "1"}, {"appSecret", "12345"}});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["args"][4], (Json{{"tech", "1"}, {"appSecret", "***"}}));
  EXPECT_EQ(eng::files::ReadText(bridge->logPath())->find("12345"), std::string::npos);
}

TEST_F(Bridge, AdAvailabilityFollowsTheAdsOption) {
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  for (auto [mode, available] : {std::pair{"available", true}, {"none", false}, {"fail", false}}) {
    Install(mode);
    EXPECT_EQ(ads->IsAvailableInterstitial(), available) << mode;
    EXPECT_EQ(bb::AdsRoot::IsAvailableRewardVideo(), available) << mode;
  }
}

TEST_F(Bridge, OnlyWebAddressesReachTheBrowser) {
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"http://a.example/", true},
      {"HTTPS://a.example/x", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"", false},
      {"http://a.example/ --flag", false},
      {"http://a.example/\n", false},
      {" http://a.example/", false},
  };
  for (auto& c : cases) {
    opened.clear();
    EXPECT_EQ(bb::CommonUtils::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    // The bridge checks again, whoever calls it.
    opened.clear();
    bridge->Call("utils", "openURL", Json::array({c.url}));
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST_F(Bridge, WithoutABridgeFacadesDoNothing) {
  bb::PlatformBridge::Install(nullptr);
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  EXPECT_EQ(bb::CommonUtils::GetChannelName("CHANNEL_NAME"), "");
  EXPECT_EQ(bb::CommonUtils::GetVerName(), "");
  EXPECT_FALSE(bb::CommonUtils::CheckAndroidPermission("p"));
  EXPECT_FALSE(ads->IsAvailableInterstitial());
  EXPECT_FALSE(bb::CommonUtils::OpenURL("https://a.example/"));
  bb::Analytics::SetThinkTrackEvent("enter");
  ads->ShowBanner(false);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(eng::files::Exists(bridge->logPath()));
}

TEST(AdsManagerCallback, PlatformTextsFireTheirEvents) {
  eng::World world;
  auto* ads = world.CreateNode("Ads")->AddComponent<bb::AdsManager>();
  std::vector<std::string> fired;
  auto watch = [&](bb::AdEvent& e, std::string name) {
    e.Add([&fired, name] { fired.push_back(name); });
  };
  watch(ads->onAdsInitSucceed, "init");
  watch(ads->onAdsInitFail, "initFail");
  watch(ads->onBannerImpression, "banner");
  watch(ads->onInterstitialClose, "interClose");
  watch(ads->onRewardComplete, "rewardComplete");
  watch(ads->onRewardInterrupt, "rewardInterrupt");
  struct Case {
    std::string text;
    std::vector<std::string> fired;
    bool initSucceeded;
  } cases[] = {
      {"INIT_SUCCEED", {"init"}, true},
      {"BANNER_IMPRESSION", {"banner"}, true},
      {"INTERSTITIAL_CLOSE", {"interClose"}, true},
      {"REWARD_COMPLETE", {"rewardComplete"}, true},
      {"REWARD_CLOSE", {"rewardInterrupt"}, true},
      {"SOMETHING_ELSE", {}, true},
      {"interstitial_close", {}, true},
      {"INIT_FAIL", {"initFail"}, false},
  };
  for (auto& c : cases) {
    fired.clear();
    EXPECT_TRUE(bb::AdsManager::Deliver(c.text));
    EXPECT_EQ(fired, c.fired) << c.text;
    EXPECT_EQ(ads->IsAdsInitSucceed, c.initSucceeded) << c.text;
  }
}

TEST(AdsManagerCallback, AHandlerMayRemoveItselfWhileFiring) {
  bb::AdEvent event;
  int calls = 0, other = 0;
  int id = 0;
  id = event.Add([&] {
    ++calls;
    event.Remove(id);
  });
  event.Add([&] { ++other; });
  event.Fire();
  event.Fire();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2);
  EXPECT_EQ(event.size(), 1u);
  EXPECT_FALSE(bb::AdsManager::Deliver("INIT_SUCCEED"));  // no manager in any world
}

}  // namespace
