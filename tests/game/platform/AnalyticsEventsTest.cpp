// The analytics vocabulary as it reaches the platform: every parameter map of AnalyticsEvents, and
// the start-up events over several launches (first start, same day, next day, later).
#include "game/platform/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/common/AnalyticsSettings.h"
#include "game/common/DateText.h"
#include "game/common/GameRoot.h"
#include "game/services/Attribution.h"
#include "support/ScreensFixture.h"

namespace {

using bb::AnalyticsEvents;
using eng::Json;

// Every check reads the record that the desktop bridge writes, so a test clears that file,
// performs calls and parses what was appended. The installed bridge, the clock and the analytics
// settings are static state shared with other tests, while the preferences live in the fixture's
// world and carry over from one launch to the next within a test.
class Vocabulary : public bbtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The version text given here is what the app_version checks below expect back.
    bridge = std::make_shared<bb::DesktopBridge>(
        bb::DesktopBridgeOptions{"", "2.0.1", "available", data.path()});
    bb::PlatformBridge::Install(bridge);
  }
  void TearDown() override {
    // These three outlive the fixture object, so each is put back before the base class tears
    // down; otherwise the next test would inherit a fixed clock or this test's settings.
    bb::PlatformBridge::Install(nullptr);
    bb::DateText::SetClock(nullptr);
    bb::GameRoot::analytics() = bb::AnalyticsSettings{};
    FlowTest::TearDown();
  }
  // A file that doesn't exist reads as empty text, so an empty result means nothing was sent since
  // the last removal.
  std::vector<Json> Lines() {
    std::vector<Json> out;
    std::istringstream in(eng::files::ReadText(bridge->logPath()).value_or(""));
    for (std::string line; std::getline(in, line);)
      out.push_back(Json::parse(line));
    return out;
  }
  // A start-up of the analytics at a given local time; the (method, first argument) pairs sent.
  std::vector<Json> Launch(int64_t at) {
    // Only the record is removed, not the preferences: the result covers this launch alone, yet
    // the stored first date still counts.
    std::filesystem::remove(bridge->logPath());
    // The time is captured by value because the clock stays installed after this method returns.
    bb::DateText::SetClock([at] { return at; });
    flow->ads().InitAds();
    std::vector<Json> sent;
    // Arguments after the first are dropped, and a call without arguments gets null in second
    // place. An event is therefore matched by name alone, but a user property by its whole map.
    for (auto& l : Lines())
      sent.push_back(Json::array({l["method"], l["args"].empty() ? Json() : l["args"][0]}));
    return sent;
  }
  // Equality covers the whole pair, so a property map matches only if it holds exactly the
  // expected keys and values.
  static bool Has(const std::vector<Json>& sent, const Json& call) {
    return std::find(sent.begin(), sent.end(), call) != sent.end();
  }
  std::shared_ptr<bb::DesktopBridge> bridge;
};

TEST_F(Vocabulary, EveryOperationSendsItsMap) {
  struct Case {
    std::function<void()> call;
    const char* method;
    // The complete argument array: a name and its map for events, one map for user properties, one
    // token for logAdjustEvent.
    Json args;
  } cases[] = {
      {[] { AnalyticsEvents::TrackCommonEvent("storyshow"); },
       "logThinkingDataEvent",
       {"storyshow", Json::object()}},
      {[] { AnalyticsEvents::TrackFinishEvent("f", 1.5f); },
       "logThinkingDataEvent",
       {"f", {{"duration", 1.5}}}},
      {[] { AnalyticsEvents::TrackStoryEvent("s", "k", "v"); },
       "logThinkingDataEvent",
       {"s", {{"k", "v"}}}},
      {[] { AnalyticsEvents::TrackStoryIndexEvent("s", 3); },
       "logThinkingDataEvent",
       {"s", {{"story_index", 3}}}},
      {[] { AnalyticsEvents::TrackStoryIndexEvent("storyfinish", 3, 2.5f); },
       "logThinkingDataEvent",
       {"storyfinish", {{"story_index", 3}, {"duration", 2.5}}}},
      {[] { AnalyticsEvents::TrackIndexEvent("i", 4); },
       "logThinkingDataEvent",
       {"i", {{"index", 4}}}},
      {[] { AnalyticsEvents::TrackIndexEventExt("e", "a", 1, "b", "x"); },
       "logThinkingDataEvent",
       {"e", {{"a", 1}, {"b", "x"}}}},
      {[] { AnalyticsEvents::TrackHintIndexEvent("h", "grid", 2); },
       "logThinkingDataEvent",
       {"h", {{"game", "grid"}, {"index", 2}}}},
      {[] { AnalyticsEvents::TrackGetPropEvent("p", 7); },
       "logThinkingDataEvent",
       {"p", {{"icon", 7}}}},
      {[] { AnalyticsEvents::TrackProductNameEvent("blushbox"); },
       "logThinkingDataEvent",
       {"app_open", {{"name", "blushbox"}}}},
      {[] { AnalyticsEvents::TrackPodLevelFinishEvent(2, 30.5f, 1); },
       "logThinkingDataEvent",
       {"win", {{"stage", 2}, {"duration", 30.5}, {"skip", 1}}}},
      {[] { AnalyticsEvents::TrackUserUpdateProperty("role_num", 2); },
       "setThinkingDataUserProperty",
       {{{"role_num", 2}}}},
      {[] { AnalyticsEvents::TrackUserUpdateProperty("app_version", "2.0.1"); },
       "setThinkingDataUserProperty",
       {{{"app_version", "2.0.1"}}}},
      {[] { AnalyticsEvents::TrackSetUserOnceProperty("o", 1); },
       "setThinkingDataUserOnce",
       {{{"o", 1}}}},
      {[] { AnalyticsEvents::TrackSetUserAddProperty("n", 5); },
       "setThinkingDataUserAdd",
       {{{"n", 5}}}},
      {[] { AnalyticsEvents::LogAdjustEvent("abc123"); }, "logAdjustEvent", {"abc123"}},
  };
  for (auto& c : cases) {
    std::filesystem::remove(bridge->logPath());
    c.call();
    auto lines = Lines();
    // Exactly one line shows that nothing was sent twice, and guards the indexing below.
    ASSERT_EQ(lines.size(), 1u) << c.method << " " << c.args.dump();
    EXPECT_EQ(lines[0]["method"], c.method);
    EXPECT_EQ(lines[0]["args"], c.args);
  }
  // Dropped: an empty name or token.
  std::filesystem::remove(bridge->logPath());
  AnalyticsEvents::TrackCommonEvent("");
  AnalyticsEvents::LogAdjustEvent("");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Vocabulary, StartUpEventsOverSeveralLaunches) {
  const Json appOpen = {"logThinkingDataEvent", "app_open"};
  const Json version = {"setThinkingDataUserProperty", {{"app_version", "2.0.1"}}};
  const Json nextDay = {"logAdjustEvent", "aaaaaa"};
  // Ten minutes before midnight, so a few minutes' difference can change the calendar day.
  int64_t day = bb::DateText::FromFields(2026, 12, 22, 23, 50);
  auto first = Launch(day);
  EXPECT_TRUE(Has(first, appOpen));
  EXPECT_TRUE(Has(first, version));
  EXPECT_TRUE(
      Has(first, Json{"setThinkingDataUserProperty", {{"in_date", "2026-12-22 23:50:00"}}}));
  EXPECT_FALSE(Has(first, nextDay));
  EXPECT_EQ(world.prefs().GetString("FirstLaunchDate"), "2026-12-22 23:50:00");

  auto sameDay = Launch(day + 60);
  EXPECT_TRUE(Has(sameDay, appOpen));
  EXPECT_TRUE(Has(sameDay, version));
  // Looks for the key with any value, since a rewritten date would differ from the first. On a
  // plain event name, contains is simply false.
  EXPECT_EQ(std::count_if(sameDay.begin(), sameDay.end(),
                          [](const Json& c) { return c[1].contains("in_date"); }),
            0);
  EXPECT_FALSE(Has(sameDay, nextDay));

  EXPECT_TRUE(Has(Launch(day + 20 * 60), nextDay));  // ten minutes past midnight
  // 00:50 is still the day after the first start, so the date alone would allow the event; having
  // sent it already is what stops it.
  EXPECT_FALSE(Has(Launch(day + 3600), nextDay));    // only once
  EXPECT_EQ(world.prefs().GetString("FirstLaunchDate"), "2026-12-22 23:50:00");

  // Another install whose second start is two days later never sends it.
  world.prefs().DeleteAll();
  Launch(day);
  // 172800 seconds later is 23:50 on the 24th, which skips the 23rd entirely.
  EXPECT_FALSE(Has(Launch(day + 2 * 86400), nextDay));
  // A damaged first date counts from now and is written back in the stored form.
  world.prefs().SetString("FirstLaunchDate", "22/12/2026");
  Launch(day);
  EXPECT_EQ(world.prefs().GetString("FirstLaunchDate"), "2026-12-22 23:50:00");
}

// The version comes from outside: bytes that are not UTF-8 must not end the start-up's analytics
// half-way (the next-day event comes after the version).
TEST_F(Vocabulary, AVersionThatIsNotUtf8StillSendsEveryStartUpEvent) {
  // The member is replaced along with the installed bridge because Lines and Launch find the
  // record through it.
  bridge = std::make_shared<bb::DesktopBridge>(
      bb::DesktopBridgeOptions{"", "2.0\xff", "available", data.path()});
  bb::PlatformBridge::Install(bridge);
  int64_t day = bb::DateText::FromFields(2026, 12, 22, 23, 50);
  // This launch only stores the first date; the next, at 00:10, must send both the version and the
  // next-day event.
  Launch(day);
  auto next = Launch(day + 20 * 60);
  // The invalid byte is expected in the record as the Unicode replacement character.
  EXPECT_TRUE(Has(next, Json{"setThinkingDataUserProperty", {{"app_version", "2.0\uFFFD"}}}));
  EXPECT_TRUE(Has(next, Json{"logAdjustEvent", "aaaaaa"}));
}

TEST_F(Vocabulary, SecretsNeverReachTheRecord) {
  bb::AnalyticsSettings ids;
  ids.attributionSecretId = 424242;
  // Distinct, long numbers, so finding one in the record can hardly be a coincidence.
  ids.attributionSecretInfo = {1234567891, 1987654321, 1122334455, 1555666777};
  bb::GameRoot::analytics() = ids;
  world.CreateNode("Adjust")->AddComponent<bb::Attribution>();
  Launch(bb::DateText::FromFields(2026, 1, 1));
  // The raw text is searched rather than parsed lines, so a secret would be found under any key or
  // nesting depth.
  std::string record = eng::files::ReadText(bridge->logPath()).value_or("");
  // Proves that the attribution call was recorded; without it the absence checks below would also
  // pass on an empty record.
  EXPECT_NE(record.find("\"attribution\""), std::string::npos);
  EXPECT_NE(record.find(ids.attributionAppToken), std::string::npos);  // tokens are recorded
  for (std::string secret : {"424242", "1234567891", "1987654321", "1122334455", "1555666777"})
    EXPECT_EQ(record.find(secret), std::string::npos) << secret;
}

}  // namespace
