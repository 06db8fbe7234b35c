#include "game/platform/Analytics.h"

#include "game/platform/PlatformBridge.h"

namespace bb {

using eng::Json;

namespace {

void Call(std::string_view method, Json args) {
  if (PlatformBridge* bridge = PlatformBridge::Instance()) bridge->Call("analytics", method, args);
}

// A missing map is sent as an empty object, as the platform side expects JSON text. Values come
// from outside (the app's version, the channel): bytes that are not UTF-8 are sent as
// replacement characters, never an exception in the middle of start-up.
std::string Text(const Json& params) {
  return params.is_null() ? "{}" : params.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void Analytics::SetThinkTrackEvent(const std::string& name, const Json& params) {
  if (name.empty()) return;
  Call("logThinkingDataEvent", Json::array({name, Text(params)}));
}

void Analytics::SetThinkUser(const Json& params) {
  Call("setThinkingDataUserProperty", Json::array({Text(params)}));
}

void Analytics::SetThinkUserOnce(const Json& params) {
  Call("setThinkingDataUserOnce", Json::array({Text(params)}));
}

void Analytics::SetThinkUserAdd(const Json& params) {
  Call("setThinkingDataUserAdd", Json::array({Text(params)}));
}

void Analytics::LogAdjustEvent(const std::string& token) {
  if (token.empty()) return;
  Call("logAdjustEvent", Json::array({token}));
}

void Analytics::InitThinkingData(const std::string& appId) {
  Call("initThinkingData", Json::array({appId}));
}

void Analytics::SaveAttribution(const std::string& attributionId) {
  Call("saveAttribution", Json::array({attributionId}));
}

void EventTracker::InitEventTracker(const std::string& appName, const std::string& appId,
                                    const std::string& url) {
  Call("initEventTracker", Json::array({appName, appId, url}));
}

void EventTracker::LogTaskEventWithPage(const std::string& page, const std::string& container,
                                        const std::string& action, bool status, const Json& args) {
  Call("logTaskEventWithPage", Json::array({page, container, action, status, Text(args)}));
}

void EventTracker::SetUserProperty(const Json& params) {
  Call("setUserProperty", Json::array({Text(params)}));
}

void EventTracker::UpdateTrackerNetwork(const std::string& network, const std::string& adGroup,
                                        const std::string& campaign, const std::string& creative) {
  Call("updateTrackerNetwork", Json::array({network, adGroup, campaign, creative}));
}

}  // namespace bb
