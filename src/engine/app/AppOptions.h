// Command-line options of the blushbox program. Parse never exits: it reports an unknown option
// or a missing value in error, and the program decides (exit code 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the window closes (headless default: 1)
  uint32_t seed = 12345;
  int width = 540, height = 960;  // --size WxH: the game view in pixels
  std::string dataDir;            // "" = SDL's pref path
  std::string configUrl;
  bool localConfig = false;
  std::string lang, channel, appVersion;
  std::string ads = "available";  // available | none | fail
  bool verbose = false;
  std::string screenshot;  // written at exit
  std::string dumpScene;   // written at exit
  std::string scene;       // "" = the default scene
  std::string inputScript;
  bool help = false;

  // argv without the program name. Returns false with a message in error.
  static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
  static const char* Usage();
};

}  // namespace eng
