#include "game/services/Attribution.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/DateText.h"
#include "game/platform/Analytics.h"
#include "game/platform/PlatformBridge.h"

namespace bb {

using eng::Json;

ENG_REGISTER(Attribution) {}

namespace {

Json Call(std::string_view method, Json args) {
  PlatformBridge* bridge = PlatformBridge::Instance();
  return bridge ? bridge->Call("attribution", method, args) : Json();
}

// A text field of the service's answer. The answer comes from outside the app: anything but a
// string counts as "", and a text is cut to a length no real value reaches.
std::string Field(const Json& answer, const char* key) {
  constexpr size_t kMaxLength = 256;
  if (!answer.is_object() || !answer.contains(key) || !answer[key].is_string()) return "";
  std::string s = answer[key].get<std::string>();
  if (s.size() > kMaxLength) s.resize(kMaxLength);
  return s;
}

// The task event of the tracker's "adjust" page.
void TaskEvent(const char* action, Json args) {
  EventTracker::LogTaskEventWithPage("adjust", "content", action, true, args);
}

}  // namespace

void Attribution::Awake() {
  eng::Singleton<Attribution>::Awake();
  startTime = DateText::Now();
  // The service keeps answering after a scene reload, so its receiver stays.
  if (!node()->parent()) node()->dontDestroyOnLoad = true;
}

void Attribution::StartService(const AnalyticsSettings& ids) {
  if (ids.attributionAppToken.empty()) return;
  defaultTracker = ids.attributionDefaultTracker;
  bool production = ids.attributionProduction;
  // The signing data goes to the platform's service only; the desktop bridge masks "secret" keys.
  Json config{{"appToken", ids.attributionAppToken},
              {"environment", production ? "production" : "sandbox"},
              {"logLevel", production ? "suppress" : "verbose"},
              {"secretId", ids.attributionSecretId},
              {"secretInfo", ids.attributionSecretInfo},
              {"receiver", kReceiverName}};
  if (!defaultTracker.empty()) config["defaultTracker"] = defaultTracker;
  Call("start", Json::array({config}));
  Call("updateAdImpressionData", Json::array());
  Json adid = Call("getAdid", Json::array());
  EventTracker::SetUserProperty(
      Json{{"attribution_id", adid.is_string() ? adid.get<std::string>() : std::string()}});
  TaskEvent("adjuststart", Json{{"tech", "1"}});
}

void Attribution::OnAttributionChanged(const Json& attribution) {
  std::string adid = Field(attribution, "adid"), network = Field(attribution, "network"),
              adgroup = Field(attribution, "adgroup"), campaign = Field(attribution, "campaign"),
              creative = Field(attribution, "creative"),
              trackerName = Field(attribution, "trackerName");
  // An answer is normal news, not a failure: logged plainly, so a healthy start logs no error.
  eng::Log("attribution reported: network '", network, "'");
  TaskEvent("adjustresult",
            Json{{"duration", std::to_string(DateText::Now() - startTime)}, {"tech", "1"}});
  EventTracker::SetUserProperty(Json{{"attribution_id", adid}});
  Analytics::SaveAttribution(adid);
  Analytics::SetThinkUserOnce(Json{{"adid", adid},
                                   {"network", network},
                                   {"adgroup", adgroup},
                                   {"campaign", campaign},
                                   {"creative", creative},
                                   {"clickLabel", Field(attribution, "clickLabel")},
                                   {"trackerName", trackerName},
                                   {"trackerToken", Field(attribution, "trackerToken")}});
  EventTracker::UpdateTrackerNetwork(network, adgroup, campaign, creative);
  if (defaultTracker.empty()) {
    Analytics::SetThinkUser(Json{{"USER_CAMPAIGN", campaign}, {"USER_SOURCE", trackerName}});
  } else {
    Analytics::SetThinkUserOnce(Json{{"USER_ONCE_SOURCE", defaultTracker}});
    Analytics::SetThinkUser(Json{{"USER_SOURCE", defaultTracker}});
  }
}

bool Attribution::Deliver(const Json& attribution) {
  Attribution* receiver = Instance();
  if (receiver) receiver->OnAttributionChanged(attribution);
  return receiver != nullptr;
}

void Attribution::DeliverLater(Json attribution, double seconds) {
  StartRoutine(AnswerAfter(std::move(attribution), seconds));
}

eng::Routine Attribution::AnswerAfter(Json attribution, double seconds) {
  co_await eng::Wait(seconds);
  OnAttributionChanged(attribution);
}

}  // namespace bb
