// The engine's command-line options. Parse takes the options it knows and hands every other
// argument on to the app, whose own parser reports what neither knows. Parse never exits: it
// reports a bad value or a missing one in error, and the program decides (exit code 2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the window closes (headless default: 1)
  // --seed, else the clock in a window (each player's run differs); headless runs keep the fixed
  // seed, so tests and scripted runs repeat.
  static constexpr uint32_t kFixedSeed = 12345;
  uint32_t seed = kFixedSeed;
  bool seedFromClock = false;
  int width = 540, height = 960;  // --size WxH: the game view in pixels
  std::string dataDir;            // "" = SDL's pref path
  std::string lang;               // system-language override
  bool verbose = false;
  bool frameStats = false;        // print frames, drawn frames and busy time at exit
  bool redrawEveryFrame = false;  // draw still screens again (to compare with the still-frame rule)
  bool drawFrames = false;        // headless: draw the screen each frame as a window does
  std::string screenshot;         // written at exit
  std::string dumpScene;          // written at exit
  std::string scene;              // "" = the app's default scene
  std::string inputScript;
  bool help = false;
  std::string title;  // the window title; the app names it, not the command line

  // argv without the program name. Arguments that are not the engine's go to rest, in order.
  // Returns false with a message in error.
  static bool Parse(const std::vector<std::string>& args, AppOptions& out,
                    std::vector<std::string>& rest, std::string& error);
  // The engine's part of the usage text; defaultScene is the scene the app opens without --scene.
  static std::string Usage(const std::string& defaultScene);
};

}  // namespace eng
