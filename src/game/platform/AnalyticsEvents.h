// The game's analytics vocabulary: builders of the parameter maps of the named events, the user
// property updates and the attribution events, all sent through the analytics facade. Every call
// is a no-op without a platform bridge; an empty event name or token is dropped by the facade.
#pragma once

#include <string>

#include "engine/scene/Json.h"

namespace bb {

class AnalyticsEvents {
 public:
  static void TrackCommonEvent(const std::string& name);
  static void TrackFinishEvent(const std::string& name, float duration);
  static void TrackStoryEvent(const std::string& name, const std::string& key,
                              const eng::Json& value);
  static void TrackStoryIndexEvent(const std::string& name, int index);
  static void TrackStoryIndexEvent(const std::string& name, int index, float duration);
  static void TrackIndexEvent(const std::string& name, int index);
  static void TrackIndexEventExt(const std::string& name, const std::string& key1,
                                 const eng::Json& value1, const std::string& key2,
                                 const eng::Json& value2);
  static void TrackHintIndexEvent(const std::string& name, const std::string& gameType, int index);
  static void TrackGetPropEvent(const std::string& name, int icon);
  // "app_open" {"name": productName}
  static void TrackProductNameEvent(const std::string& productName);
  // "win" {"stage", "duration", "skip"}
  static void TrackPodLevelFinishEvent(int stage, float duration, int skip);
  static void TrackUserUpdateProperty(const std::string& property, int value);
  static void TrackUserUpdateProperty(const std::string& property, const std::string& value);
  static void TrackSetUserOnceProperty(const std::string& property, int value);
  static void TrackSetUserAddProperty(const std::string& property, int n);
  static void LogAdjustEvent(const std::string& token);
};

}  // namespace bb
