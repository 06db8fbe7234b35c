// The remote configuration and the roster as downloaded: any bytes the server (or a planted cache
// file) may hold, read into the records start-up uses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "game/common/GameRoot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto config = bb::GameRoot::ReadConfig(text)) {
    for (auto& channel : config->channelConfigs)
      bb::GameRoot::CompareVersions(channel.latestVersion, config->latestVersion);
    bb::JsonUtil::toJson(*config);
  }
  // A build knows a few names; the roster keeps only those.
  auto known = [](const std::string& name) { return name.size() == 8 && name[0] == 'j'; };
  if (auto roster = bb::GameRoot::ReadRoster(text, known)) bb::JsonUtil::toJson(*roster);
  bb::GameRoot::ReadRoster(text, {});
  return 0;
}
