// What the app does before the first frame so start-up behaves as on a phone: read the shipped
// settings, apply the command line over them, put the desktop platform bridge in place, and make
// sure the scene has the start-up behaviours.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {
class World;
}  // namespace eng

namespace bb {

// The version name of this build, as a phone reports its installed app's; --app-version replaces
// it (the update prompt and the ad switches compare it with the channel's published version).
inline constexpr const char* kAppVersion = "1.0.6";

// The command-line options start-up cares about; unset ones keep the shipped settings. The data
// folder is the engine's option; the app copies it here.
struct StartupOptions {
  std::optional<std::string> configUrl;  // --config-url
  bool localConfig = false;              // --local-config
  std::string channel;                   // --channel
  std::string appVersion = kAppVersion;  // --app-version
  std::string dataDir;                   // --data-dir
  std::string ads = "available";         // --ads available|none|fail
  std::string picturesDir;               // --pictures-dir: where kept looks go ("" = the user's)
  bool openLinks = true;                 // off in headless runs: links are recorded, not opened
  bool autoplay = false;                 // --autoplay makeup[:N]
  int autoplayLevels = 0;                // N; 0 plays the whole roster

  // The game's options among the arguments the engine left; anything else is an unknown option.
  // Returns false with a message in error.
  static bool Parse(const std::vector<std::string>& args, StartupOptions& out, std::string& error);
  // The game's part of the usage text.
  static std::string Usage();
};

class Startup {
 public:
  // Fills the start-up settings and analytics identifiers of GameRoot::records() and installs
  // the desktop bridge.
  static void Configure(const StartupOptions& options);
  // Adds AdsManager, Attribution (the node "Adjust"), LevelFlow and GameRoot nodes when the
  // scene has none of their own.
  static void CreateSceneNodes(eng::World& world);
};

}  // namespace bb
