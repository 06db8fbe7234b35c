// Where start-up finds its documents and keeps its files. The shipped values come from
// "settings.json" in the streaming assets folder; the app's options override them
// (--config-url, --local-config, --data-dir).
#pragma once

#include <string>

namespace bb {

struct StartupSettings {
  // Folder address the document names are appended to; ends in "/". The shipped value points at
  // nothing, so a fresh install runs from its shipped documents.
  std::string configUrl = "http://127.0.0.1:9/";
  // Store page offered by the update prompt when the channel has no record of its own.
  std::string storeUrl;
  // The privacy policy and terms-of-use pages, in Chinese and in English.
  std::string privacyUrlChinese, privacyUrlEnglish, termsUrlChinese, termsUrlEnglish;
  // Read both documents from the streaming assets folder instead of the network.
  bool localConfig = false;
  double connectTimeout = 3;  // seconds
  double requestTimeout = 5;  // seconds for the whole request
  // The persistent data folder (prefs, download cache, gallery, bridge log); "" keeps nothing.
  std::string dataDir;
  // Documents shipped with the app.
  std::string streamingAssets = DefaultStreamingAssets();

  static std::string DefaultStreamingAssets();
  // Reads the settings file over the current values. A missing or broken file, or a value of the
  // wrong type, leaves the current values (with a warning).
  void LoadFile(const std::string& path);

  // A folder under the persistent data folder, created on demand; "" (and an error in the log)
  // when there is no data folder or the folder cannot be made.
  std::string FolderInPersist(const std::string& folderName) const;
};

}  // namespace bb
