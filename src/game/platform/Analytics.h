// Facades of the analytics services on the platform side: the event-tracking service (events
// with a parameter map, user properties), its task-event manager (EventTracker) and the
// attribution service (events counted by token). Parameter maps travel as JSON text.
#pragma once

#include <string>

#include "engine/scene/Json.h"

namespace bb {

class Analytics {
 public:
  // An empty name is never sent.
  static void SetThinkTrackEvent(const std::string& name, const eng::Json& params = {});
  static void SetThinkUser(const eng::Json& params);
  static void SetThinkUserOnce(const eng::Json& params);
  static void SetThinkUserAdd(const eng::Json& params);
  // An empty token is never sent.
  static void LogAdjustEvent(const std::string& token);
  static void InitThinkingData(const std::string& appId);
  static void SaveAttribution(const std::string& attributionId);
};

class EventTracker {
 public:
  static void InitEventTracker(const std::string& appName, const std::string& appId,
                               const std::string& url);
  static void LogTaskEventWithPage(const std::string& page, const std::string& container,
                                   const std::string& action, bool status, const eng::Json& args);
  static void SetUserProperty(const eng::Json& params);
  static void UpdateTrackerNetwork(const std::string& network, const std::string& adGroup,
                                   const std::string& campaign, const std::string& creative);
};

}  // namespace bb
