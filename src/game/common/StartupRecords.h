// Everything start-up settles before the makeup flow runs, kept together: the shipped settings
// under the command line, the analytics identifiers, and the remote configuration, the record of
// this build's channel and the roster, which hold their defaults until the documents are read.
#pragma once

#include "game/common/AnalyticsSettings.h"
#include "game/common/Config.h"
#include "game/common/StartupSettings.h"

namespace bb {

struct StartupRecords {
  StartupSettings settings;
  AnalyticsSettings analytics;
  Config config;
  ChannelConfig channelConfig;
  CharacterConfig charConfig;
};

}  // namespace bb
