// The first behaviour of the game. When it starts it fetches the configuration document and then
// the character roster (network, else the cached copy, else the shipped copy), keeps them with the
// start-up settings in the one set of records every part of the game reads, and then tells
// whoever waits for them (the makeup flow) that they are in. It also offers the file helpers of
// the gallery.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "game/common/GalleryStore.h"
#include "game/common/StartupRecords.h"

namespace bb {

class GameRoot : public eng::Singleton<GameRoot> {
 public:
  using DocumentCallback = std::function<void(const std::string&)>;
  // Whether a copy of a document reads into its record; a copy that does not is neither used
  // nor cached.
  using DocumentReader = std::function<bool(const std::string&)>;
  using NameFilter = std::function<bool(const std::string&)>;
  static constexpr size_t kMaxRosterNames = 1000;
  static constexpr size_t kMaxDocumentBytes = 4 << 20;
  // A request with less time than this left is not sent.
  static constexpr double kMinRequestSeconds = 0.05;

  PublicVersion publicVersion = PublicVersion::Android;  // not read by the game
  // Read both documents from the streaming assets folder instead of the network.
  bool loadLocal = false;
  // Folder address the document names are appended to; taken from the settings when it wakes.
  std::string net_url;
  const std::string config_json_name = "googleconfig.json";
  const std::string character_json_name = "googlechar_config.json";

  // The records in force, shared by the whole game: the settings start-up was given and the
  // documents it read. Every reader finds a complete record before, during and after loading.
  static StartupRecords& records() { return records_; }
  static Config& config() { return records_.config; }
  static CharacterConfig& charConfig() { return records_.charConfig; }
  static ChannelConfig& channelConfig() { return records_.channelConfig; }
  static StartupSettings& settings() { return records_.settings; }
  static AnalyticsSettings& analytics() { return records_.analytics; }
  // Puts the default records back (a new run, tests).
  static void ResetRecords();

  // True once both documents are in and those waiting for them have been told.
  bool configured() const { return configured_; }
  // Calls fn once both documents are in, or at once when they already are.
  void WhenConfigured(std::function<void()> fn);

  eng::Routine LoadRemoteFile(std::string remoteFileName, bool local, DocumentCallback callback,
                              DocumentReader reads = {});
  // The cached copy of a document in <data>/download/, the folder created on demand; "" when
  // there is no data folder.
  std::string CachePath(const std::string& loadName);
  // The configuration record of a document; none when it is not a JSON object.
  static std::optional<Config> ReadConfig(std::string_view text);
  // The roster of a document with only the plain names that known accepts (all plain names
  // without a filter); none when it is not a roster object or keeps no name.
  static std::optional<CharacterConfig> ReadRoster(std::string_view text, const NameFilter& known);
  // Accepts the names of characters whose template and description this build has.
  NameFilter KnownCharacters();
  void ParseConfig(const std::string& data);
  void ParseLevels(const std::string& data);
  bool ParsingChannelConfig(const std::string& str);

  // A folder under the persistent data folder, created on demand; "" (and an error in the log)
  // when it cannot be made.
  static std::string GetFolderInPersist(const std::string& folderName);
  // The stored looks of the data folder, with their likes in the world's preferences.
  static GalleryStore Gallery(eng::World& world);
  // A new texture with the picture in a PNG file; nullptr when the file is missing, not a PNG
  // picture or far larger than the gallery's.
  static std::shared_ptr<eng::Texture> LoadImageFromFile(const std::string& filePath);

  // Orders version names by their dot-separated numbers ("1.0.10" after "1.0.9"); parts that are
  // not numbers compare as text. Negative, zero or positive like strcmp.
  static int CompareVersions(const std::string& a, const std::string& b);

 protected:
  void Awake() override;
  void Start() override;

 private:
  eng::Routine Boot();  // the start routine
  // Seconds left of the one request timeout the start-up fetches share.
  double TimeLeft() const;

  bool configured_ = false;
  std::vector<std::function<void()>> whenConfigured_;
  bool networkDown_ = false;  // a request of this start-up got no answer at all
  std::chrono::steady_clock::time_point bootStart_ = std::chrono::steady_clock::now();
  static inline StartupRecords records_;
};

}  // namespace bb
