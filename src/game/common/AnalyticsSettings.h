// The identifiers the analytics and attribution services start with, and the attribution event
// tokens. They are settings shipped in the streaming assets ("analytics.json"), never built into
// the code and never written to the log.
#pragma once

#include <string>
#include <vector>

namespace bb {

struct AnalyticsSettings {
  std::string analyticsAppId = "00000000000000000000000000000000";
  std::string trackerAppName = "blushbox";
  std::string trackerServer = "http://127.0.0.1:9/track";
  std::string attributionAppToken = "000000000000";
  int attributionSecretId = 1;
  std::vector<long long> attributionSecretInfo{1, 2, 3, 4};
  // The attribution service's production environment (false: its sandbox, with verbose logs).
  bool attributionProduction = true;
  // The tracker this build is distributed with; "" for none.
  std::string attributionDefaultTracker;
  std::string productName = "blushbox";
  std::string tokenNextDayReturn = "aaaaaa";
  std::string tokenInterTriggered = "bbbbbb";
  std::string tokenInterShown = "cccccc";
  std::string tokenRewardTriggered = "dddddd";
  std::string tokenRewardShown = "eeeeee";
  std::string tokenThirdCharacter = "ffffff";

  // Reads the settings file over the placeholders; false when it is missing or (with a warning)
  // not a JSON object. A value of the wrong type keeps its placeholder.
  bool LoadFile(const std::string& path);
};

}  // namespace bb
