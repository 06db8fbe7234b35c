/*
 * Packs typed arguments into small JSON maps and passes them, with the event name where there is
 * one, to the Analytics facade, which turns each map into JSON text for the platform bridge. No
 * state is kept between calls and nothing is returned, so a caller cannot tell a sent event from a
 * dropped one. The key strings are part of what the receiving side sees: renaming one changes the
 * reported data without any compile error.
 */
#include "game/platform/AnalyticsEvents.h"

#include "game/platform/Analytics.h"

namespace bb {

using eng::Json;

void AnalyticsEvents::TrackCommonEvent(const std::string& name) {
  // No map at all: the platform side receives an empty object.
  Analytics::SetThinkTrackEvent(name);
}

// The JSON number is a double, so 2.5f is sent as 2.5 but 0.1f as 0.10000000149011612.
void AnalyticsEvents::TrackFinishEvent(const std::string& name, float duration) {
  Analytics::SetThinkTrackEvent(name, Json{{"duration", duration}});
}

void AnalyticsEvents::TrackStoryEvent(const std::string& name, const std::string& key,
                                      const Json& value) {
  Analytics::SetThinkTrackEvent(name, Json{{key, value}});
}

void AnalyticsEvents::TrackStoryIndexEvent(const std::string& name, int index) {
  Analytics::SetThinkTrackEvent(name, Json{{"story_index", index}});
}

void AnalyticsEvents::TrackStoryIndexEvent(const std::string& name, int index, float duration) {
  Analytics::SetThinkTrackEvent(name, Json{{"story_index", index}, {"duration", duration}});
}

void AnalyticsEvents::TrackIndexEvent(const std::string& name, int index) {
  Analytics::SetThinkTrackEvent(name, Json{{"index", index}});
}

// The two keys must differ. A JSON map holds one value per key, and of two equal keys the first
// pair stays, so value2 would be lost.
void AnalyticsEvents::TrackIndexEventExt(const std::string& name, const std::string& key1,
                                         const Json& value1, const std::string& key2,
                                         const Json& value2) {
  Analytics::SetThinkTrackEvent(name, Json{{key1, value1}, {key2, value2}});
}

void AnalyticsEvents::TrackHintIndexEvent(const std::string& name, const std::string& gameType,
                                          int index) {
  Analytics::SetThinkTrackEvent(name, Json{{"game", gameType}, {"index", index}});
}

void AnalyticsEvents::TrackGetPropEvent(const std::string& name, int icon) {
  Analytics::SetThinkTrackEvent(name, Json{{"icon", icon}});
}

void AnalyticsEvents::TrackProductNameEvent(const std::string& productName) {
  Analytics::SetThinkTrackEvent("app_open", Json{{"name", productName}});
}

void AnalyticsEvents::TrackPodLevelFinishEvent(int stage, float duration, int skip) {
  Analytics::SetThinkTrackEvent("win",
                                Json{{"stage", stage}, {"duration", duration}, {"skip", skip}});
}

void AnalyticsEvents::TrackUserUpdateProperty(const std::string& property, int value) {
  Analytics::SetThinkUser(Json{{property, value}});
}

// A string literal selects this overload. A float or bool selects the int one, where 1.9f would be
// stored as 1.
void AnalyticsEvents::TrackUserUpdateProperty(const std::string& property,
                                              const std::string& value) {
  Analytics::SetThinkUser(Json{{property, value}});
}

void AnalyticsEvents::TrackSetUserOnceProperty(const std::string& property, int value) {
  Analytics::SetThinkUserOnce(Json{{property, value}});
}

void AnalyticsEvents::TrackSetUserAddProperty(const std::string& property, int n) {
  Analytics::SetThinkUserAdd(Json{{property, n}});
}

void AnalyticsEvents::LogAdjustEvent(const std::string& token) {
  Analytics::LogAdjustEvent(token);
}

}  // namespace bb
