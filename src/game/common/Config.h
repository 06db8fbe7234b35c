// The records of the remote configuration document and of the character roster. Every field has
// the default a reader finds before, during and after loading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/common/JsonUtil.h"

namespace bb {

enum class PublicVersion { IOS = 0, Android = 1 };

// Distribution channels; kept for reference, channel records are matched by name.
enum class Channel { xiaomi, douyin, kuaishou, huawei, oppo, vivo, meizu, taptap, yingyongbao };

struct ChannelConfig {
  std::string latestVersion = "1.0.0";
  std::string channelName = "default";
  std::string storeUrl;
};

struct Config {
  int showInter = 1;  // 0 never, 2 the special pacing rule, anything else the ordinary rules
  int showBanner = 1;
  int showReward = 1;
  int interStartLevel = 4;
  int interCountFreq = 1;
  int interTimeFreq = 60;
  std::string bannerPos = "bottom";
  std::string latestVersion = "1.0.6";
  std::vector<ChannelConfig> channelConfigs;
};

struct CharacterConfig {
  std::vector<std::string> levels = DefaultLevels();

  static std::vector<std::string> DefaultLevels();
  // A roster name becomes part of resource paths, so only letters, digits, '_' and '-' pass.
  static bool IsValidName(std::string_view name);
};

template <>
struct JsonRecord<ChannelConfig> {
  static void Read(const eng::Json& j, ChannelConfig& c);
  static eng::Json Write(const ChannelConfig& c);
};
template <>
struct JsonRecord<Config> {
  static void Read(const eng::Json& j, Config& c);
  static eng::Json Write(const Config& c);
};
template <>
struct JsonRecord<CharacterConfig> {
  static void Read(const eng::Json& j, CharacterConfig& c);
  static eng::Json Write(const CharacterConfig& c);
};

}  // namespace bb
