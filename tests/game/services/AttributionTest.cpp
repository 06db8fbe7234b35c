// The attribution hand-off as the platform sees it: the service's start and the start report,
// then its answer passed on to the analytics, with and without a default tracker.
#include "game/services/Attribution.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Files.h"
#include "engine/scene/World.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/DateText.h"
#include "game/platform/DesktopBridge.h"
#include "support/TempDir.h"

namespace {

using eng::Json;

// One line as Sent() gives it.
Json Line(const char* call, Json args) {
  // Builds an expected line in the shape that Sent() returns, the call name followed by its
  // argument array, so the two compare directly.
  return Json::array({call, std::move(args)});
}

class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"", "1.0.0", "available", dir.path()});
    bb::PlatformBridge::Install(bridge);
    // The lambda reads `now` at each call, so a test moves time by assigning that field. It
    // captures the fixture, which is why TearDown has to remove it.
    bb::DateText::SetClock([this] { return now; });
    attribution = world.CreateNode("Adjust")->AddComponent<bb::Attribution>();
  }
  void TearDown() override {
    bb::PlatformBridge::Install(nullptr);
    bb::DateText::SetClock(nullptr);
  }
  // What reached the platform since the last call: [object.method, args] per line.
  std::vector<Json> Sent() {
    std::vector<Json> out;
    // A log that does not exist reads as empty text, so a test can check that nothing was sent.
    // The text is read whole, leaving no open stream on the file when it is removed below.
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line);
      out.push_back(Json::array(
          {j["object"].get<std::string>() + "." + j["method"].get<std::string>(), j["args"]}));
    }
    // Removing the log is what limits the next call to new lines. Tests also call Sent() just to
    // discard what came before.
    std::filesystem::remove(bridge->logPath());
    return out;
  }

  // Members are destroyed in reverse order, so the directory, declared first, outlasts the bridge
  // and the world.
  bbtest::TempDir dir;
  std::shared_ptr<bb::DesktopBridge> bridge;
  eng::World world;
  int64_t now = bb::DateText::FromFields(2026, 12, 24, 10, 0);
  bb::Attribution* attribution = nullptr;
};

TEST_F(AttributionTest, StartsTheServiceAndReportsTheStart) {
  bb::AnalyticsSettings production;
  bb::AnalyticsSettings sandbox;
  sandbox.attributionProduction = false;
  sandbox.attributionDefaultTracker = "trk001";
  // These four lines follow the start call in both cases. In the nested braces the outer pair is
  // the argument list, the next one an object and the innermost a key with its value.
  const std::vector<Json> started = {
      Line("attribution.updateAdImpressionData", Json::array()),
      Line("attribution.getAdid", Json::array()),
      Line("analytics.setUserProperty", Json::array({{{"attribution_id", ""}}})),
      Line("analytics.logTaskEventWithPage",
           Json::array({"adjust", "content", "adjuststart", true, {{"tech", "1"}}}))};
  // The settings change three things in the start configuration: sandbox switches the environment,
  // raises the log level from suppress to verbose, and its tracker adds a defaultTracker key that
  // the production case lacks entirely.
  struct Case {
    bb::AnalyticsSettings ids;
    Json config;
  } cases[] = {
      {production,
       {{"appToken", "000000000000"},
        {"environment", "production"},
        {"logLevel", "suppress"},
        {"receiver", "Adjust"},
        {"secretId", "***"},
        {"secretInfo", "***"}}},
      {sandbox,
       {{"appToken", "000000000000"},
        {"environment", "sandbox"},
        {"logLevel", "verbose"},
        {"defaultTracker", "trk001"},
        {"receiver", "Adjust"},
        {"secretId", "***"},
        {"secretInfo", "***"}}},
  };
  for (const Case& c : cases) {
    // The same component is started once per case and must send the full sequence each time, so a
    // start may not be limited to the first call.
    attribution->StartService(c.ids);
    Json expected = Json::array({Line("attribution.start", Json::array({c.config}))});
    for (const Json& line : started)
      expected.push_back(line);
    // The whole log is compared, so an extra, missing or reordered call fails as well as a wrong
    // argument.
    EXPECT_EQ(Json(Sent()), expected);
  }
  // No app token, no service.
  bb::AnalyticsSettings none;
  // Without a token the start has to stop before its first platform call; not even the ad
  // impression or id requests may appear.
  none.attributionAppToken.clear();
  attribution->StartService(none);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionTest, TheAnswerBecomesUserPropertiesAndTheTrackerNetwork) {
  const Json answer = {{"adid", "a1b2"},
                       {"network", "Ads Net"},
                       {"adgroup", "g"},
                       {"campaign", "spring"},
                       {"creative", "c"},
                       {"clickLabel", "l"},
                       {"trackerName", "Ads Net::spring"},
                       {"trackerToken", "tok123"}};
  const Json once = answer;  // every field, set once
  // The default tracker decides the source. Without one, the answer's campaign and tracker name
  // are sent as properties. With "trk001", that text replaces the tracker name, is also recorded
  // once, and no campaign is sent.
  struct Case {
    std::string defaultTracker;
    std::vector<Json> source;  // the lines after the tracker network
  } cases[] = {
      {"",
       {Line("analytics.setThinkingDataUserProperty",
             Json::array({{{"USER_CAMPAIGN", "spring"}, {"USER_SOURCE", "Ads Net::spring"}}}))}},
      {"trk001",
       {Line("analytics.setThinkingDataUserOnce", Json::array({{{"USER_ONCE_SOURCE", "trk001"}}})),
        Line("analytics.setThinkingDataUserProperty", Json::array({{{"USER_SOURCE", "trk001"}}}))}},
  };
  for (const Case& c : cases) {
    attribution->defaultTracker = c.defaultTracker;
    // Set relative to the start time, so the reported duration is the text "7" whatever that start
    // time is.
    now = attribution->startTime + 7;
    attribution->OnAttributionChanged(answer);
    Json expected = Json::array(
        {Line("analytics.logTaskEventWithPage",
              Json::array(
                  {"adjust", "content", "adjustresult", true, {{"duration", "7"}, {"tech", "1"}}})),
         Line("analytics.setUserProperty", Json::array({{{"attribution_id", "a1b2"}}})),
         Line("analytics.saveAttribution", Json::array({"a1b2"})),
         Line("analytics.setThinkingDataUserOnce", Json::array({once})),
         Line("analytics.updateTrackerNetwork", Json::array({"Ads Net", "g", "spring", "c"}))});
    for (const Json& line : c.source)
      expected.push_back(line);
    EXPECT_EQ(Json(Sent()), expected) << c.defaultTracker;
  }
}

TEST_F(AttributionTest, AMissingOrStrangeAnswerCountsAsEmptyText) {
  // Covers four kinds of bad field: adid is a number, network is too long, campaign is null and
  // trackerName is absent. Three become empty text, while the 5000 characters of network are cut
  // to 256.
  Json answer = {{"adid", 42}, {"network", std::string(5000, 'n')}, {"campaign", nullptr}};
  EXPECT_TRUE(bb::Attribution::Deliver(answer));
  auto sent = Sent();
  // Five common lines plus one source line, as no default tracker is set. It is an ASSERT because
  // the indexes below need all six.
  ASSERT_EQ(sent.size(), 6u);
  // The first index picks the line, [1] its arguments and [0] the first argument, so this is the
  // object given to setUserProperty.
  EXPECT_EQ(sent[1][1][0], Json({{"attribution_id", ""}}));
  EXPECT_EQ(sent[3][1][0]["network"], std::string(256, 'n'));
  EXPECT_EQ(sent[5][1][0], Json({{"USER_CAMPAIGN", ""}, {"USER_SOURCE", ""}}));
  // Even an answer that is no object runs the full sequence of six calls instead of being dropped.
  bb::Attribution::Deliver(Json("not an object"));
  EXPECT_EQ(Sent().size(), 6u);
}

TEST_F(AttributionTest, TheDesktopAnswersBetweenFramesAfterTheStart) {
  // The bridge calls this hook during the start; the answer is queued for half a second later
  // rather than handled inside StartService.
  bridge->onAttributionStart = [this](const Json& r) { attribution->DeliverLater(r, 0.5); };
  attribution->StartService(bb::AnalyticsSettings{});
  // Discards the lines of the start, so whatever is read below belongs to the answer.
  Sent();
  world.Step(0.25);
  EXPECT_TRUE(Sent().empty());
  world.Step(0.25);
  // The two steps before add up to exactly 0.5 s; this one leaves room for an answer that is
  // handled on the frame after it falls due.
  world.Step(0.1);
  auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0][1][2], "adjustresult");
  EXPECT_EQ(sent[3][1][0]["network"], "Organic");
}

}  // namespace
