/*
 * Fills the start-up settings from a JSON file and finds or makes folders under the data folder.
 * LoadFile passes each known key to Take or TakeSeconds, which overwrite a field only with a
 * usable value, so whatever is absent or wrong keeps what it held before.
 */
#include "game/common/StartupSettings.h"

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Json.h"

namespace bb {

using eng::Json;

std::string StartupSettings::DefaultStreamingAssets() {
  return eng::files::Join(BLUSHBOX_SOURCE_ASSETS, "StreamingAssets");
}

namespace {

void Take(const Json& doc, const char* key, std::string& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    eng::LogWarning("settings: '", key, "' is not a string; ignored");
}

// Timeouts must stay positive and finite, or a request could wait forever or fail at once.
void TakeSeconds(const Json& doc, const char* key, double& out) {
  // The type is tested before get<double>, which would throw on a string. Zero is refused and 600
  // is still accepted.
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 600)
    out = it->get<double>();
  else
    eng::LogWarning("settings: '", key, "' must be a number of seconds in (0, 600]; ignored");
}

}  // namespace

void StartupSettings::LoadFile(const std::string& path) {
  auto text = eng::files::ReadText(path);
  if (!text) {
    eng::LogWarning("settings: cannot read ", path, "; using built-in values");
    return;
  }
  // With exceptions turned off, broken text yields a discarded value, which is not an object
  // either, so one check covers both cases.
  Json doc = Json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    eng::LogWarning("settings: ", path, " is not a JSON object; using built-in values");
    return;
  }
  Take(doc, "configUrl", configUrl);
  Take(doc, "storeUrl", storeUrl);
  Take(doc, "privacyUrlChinese", privacyUrlChinese);
  Take(doc, "privacyUrlEnglish", privacyUrlEnglish);
  Take(doc, "termsUrlChinese", termsUrlChinese);
  Take(doc, "termsUrlEnglish", termsUrlEnglish);
  TakeSeconds(doc, "connectTimeout", connectTimeout);
  TakeSeconds(doc, "requestTimeout", requestTimeout);
}

std::string StartupSettings::FolderInPersist(const std::string& folderName) const {
  if (dataDir.empty()) {
    eng::LogError("GameRoot: no persistent data folder; cannot use '", folderName, "'");
    return {};
  }
  std::string path = eng::files::Join(dataDir, folderName);
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    std::filesystem::create_directories(path, ec);
    // Errors arrive in ec instead of being thrown; the second test also catches an ordinary file
    // that already has this name.
    if (ec || !std::filesystem::is_directory(path)) {
      eng::LogError("GameRoot: cannot create folder ", path, ": ",
                    ec ? ec.message() : "a file is in the way");
      return {};
    }
  }
  return path;
}

}  // namespace bb
