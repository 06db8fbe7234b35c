/*
 * Overlays the values found in a JSON settings file on the defaults the struct already holds.
 * LoadFile reads and parses the text, then hands one key at a time to Take, so a partial file
 * changes just the settings it names.
 */
#include "game/common/AnalyticsSettings.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Json.h"

namespace bb {

namespace {

template <class T>
void Take(const eng::Json& j, const char* key, T& out) {
  // An absent key is normal and leaves the default without a warning.
  if (!j.contains(key)) return;
  try {
    // The conversion throws before the assignment happens, so a failed read leaves the old value
    // whole.
    out = j[key].get<T>();
  } catch (const eng::Json::exception&) {
    eng::LogWarning("analytics setting '", key, "' has the wrong type; kept the default");
  }
}
}  // namespace

bool AnalyticsSettings::LoadFile(const std::string& path) {
  auto text = eng::files::ReadText(path);
  if (!text) return false;
  // With exceptions turned off, malformed text gives a discarded value, which also fails the
  // object test below.
  eng::Json j = eng::Json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    eng::LogWarning("analytics settings '", path, "' are not a JSON object; using defaults");
    return false;
  }
  Take(j, "analyticsAppId", analyticsAppId);
  Take(j, "trackerAppName", trackerAppName);
  Take(j, "trackerServer", trackerServer);
  Take(j, "attributionAppToken", attributionAppToken);
  Take(j, "attributionSecretId", attributionSecretId);
  Take(j, "attributionSecretInfo", attributionSecretInfo);
  Take(j, "attributionProduction", attributionProduction);
  Take(j, "attributionDefaultTracker", attributionDefaultTracker);
  Take(j, "productName", productName);
  Take(j, "tokenNextDayReturn", tokenNextDayReturn);
  Take(j, "tokenInterTriggered", tokenInterTriggered);
  Take(j, "tokenInterShown", tokenInterShown);
  Take(j, "tokenRewardTriggered", tokenRewardTriggered);
  Take(j, "tokenRewardShown", tokenRewardShown);
  Take(j, "tokenThirdCharacter", tokenThirdCharacter);
  return true;
}

}  // namespace bb
