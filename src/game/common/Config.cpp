/*
 * Maps the configuration records to and from JSON objects. Reading goes through JsonUtil::Field,
 * so a key that is missing, null or of the wrong type leaves the member as it was. Writing puts
 * out every field under the same key, so a renamed or added field must change in both functions of
 * its record.
 */
#include "game/common/Config.h"

namespace bb {

using eng::Json;

std::vector<std::string> CharacterConfig::DefaultLevels() {
  return {"juese_01", "juese_06", "juese_04", "juese_05", "juese_09",
          "juese_02", "juese_08", "juese_03", "juese_07"};
}

bool CharacterConfig::IsValidName(std::string_view name) {
  // The loop below would accept an empty name, since it has no character to reject.
  if (name.empty()) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;  // ".." and separators cannot pass the character test above
}

void JsonRecord<ChannelConfig>::Read(const Json& j, ChannelConfig& c) {
  JsonUtil::Field(j, "latestVersion", c.latestVersion);
  JsonUtil::Field(j, "channelName", c.channelName);
  JsonUtil::Field(j, "storeUrl", c.storeUrl);
}

Json JsonRecord<ChannelConfig>::Write(const ChannelConfig& c) {
  return Json{
      {"latestVersion", c.latestVersion}, {"channelName", c.channelName}, {"storeUrl", c.storeUrl}};
}

void JsonRecord<Config>::Read(const Json& j, Config& c) {
  JsonUtil::Field(j, "showInter", c.showInter);
  JsonUtil::Field(j, "showBanner", c.showBanner);
  JsonUtil::Field(j, "showReward", c.showReward);
  JsonUtil::Field(j, "interStartLevel", c.interStartLevel);
  JsonUtil::Field(j, "interCountFreq", c.interCountFreq);
  JsonUtil::Field(j, "interTimeFreq", c.interTimeFreq);
  JsonUtil::Field(j, "bannerPos", c.bannerPos);
  JsonUtil::Field(j, "latestVersion", c.latestVersion);
  // The array replaces the whole list. Each element starts from a default ChannelConfig, so {}
  // reads as a channel named "default" with version "1.0.0".
  JsonUtil::Field(j, "channelConfigs", c.channelConfigs);
}

Json JsonRecord<Config>::Write(const Config& c) {
  Json j = Json::object();
  j["showInter"] = c.showInter;
  j["showBanner"] = c.showBanner;
  j["showReward"] = c.showReward;
  j["interStartLevel"] = c.interStartLevel;
  j["interCountFreq"] = c.interCountFreq;
  j["interTimeFreq"] = c.interTimeFreq;
  j["bannerPos"] = c.bannerPos;
  j["latestVersion"] = c.latestVersion;
  // The JSON library cannot convert a ChannelConfig itself; WriteValue builds the array through
  // JsonRecord<ChannelConfig>::Write.
  j["channelConfigs"] = JsonUtil::WriteValue(c.channelConfigs);
  return j;
}

void JsonRecord<CharacterConfig>::Read(const Json& j, CharacterConfig& c) {
  // An array replaces the default roster rather than adding to it, so [] leaves no levels.
  JsonUtil::Field(j, "levels", c.levels);
}

Json JsonRecord<CharacterConfig>::Write(const CharacterConfig& c) {
  return Json{{"levels", c.levels}};
}

}  // namespace bb
