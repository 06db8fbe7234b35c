// Runs the real game (the blushbox program built beside the test program) on the main scene,
// headless with a fixed seed and a fresh data folder, and reads back what a player would see and
// keep: the scene dump at exit, prefs.json, bridge.jsonl and the gallery folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace bbtest {

// A scene dump (JSON lines, one node each) by node path; a later node with a path already seen
// (a sibling of the same name) is found as "path#2", "path#3", ... in dump order.
class SceneDump {
 public:
  static SceneDump Read(const std::filesystem::path& file);

  const nlohmann::json* node(const std::string& path) const;
  // Present and active in the hierarchy.
  bool shown(const std::string& path) const;
  // The text the node's text widget shows; "" when it has none.
  std::string text(const std::string& path) const;
  // The node's on-screen rectangle [x, y, w, h]; empty when it draws nothing.
  std::vector<float> rect(const std::string& path) const;
  // Shown with its picture drawn: a picture switched off stays in the dump, marked hidden.
  bool drawn(const std::string& path) const;
  // The alpha of the node's canvas group; -1 when the node or its group is missing.
  double alpha(const std::string& path) const;
  // The puzzle element's state on the node; "" when it has none.
  std::string state(const std::string& path) const;
  // The centre of the node's on-screen rectangle, in window pixels; (-1, -1) when it has none.
  std::pair<double, double> centre(const std::string& path) const;
  // Paths of the active nodes directly or deeper below a path, in dump order.
  std::vector<std::string> shownBelow(const std::string& path) const;
  size_t size() const { return order_.size(); }

 private:
  std::map<std::string, nlohmann::json> nodes_;
  std::vector<std::string> order_;
};

struct PlayRun {
  std::vector<std::string> args;  // extra options, e.g. {"--lang", "zh"}; "{run}" as in script
  std::string script;             // input-script text, "" for none; "{run}" = the run's folder
  int frames = 600;
  std::string autoplay;  // "" or e.g. "makeup:1", passed as --autoplay
  std::function<void(const std::filesystem::path& dataDir)> prepare;  // seeds the data folder
  // The shipped configuration only (--local-config); off, the documents come as on a phone from
  // --config-url (given in args), the cache in the data folder or the shipped copy.
  bool localConfig = true;
  // When above 0, the game runs with files limited to that many bytes (prlimit --fsize): a disk
  // that fills up.
  size_t fileSizeLimit = 0;

  // Chained setters, so a table row names only what it changes.
  PlayRun& withScript(std::string s) { return script = std::move(s), *this; }
  PlayRun& withFrames(int n) { return frames = n, *this; }
  PlayRun& withArgs(std::vector<std::string> a) { return args = std::move(a), *this; }
  PlayRun& withAutoplay(std::string a) { return autoplay = std::move(a), *this; }
  PlayRun& withRemoteConfig() { return localConfig = false, *this; }
  PlayRun& withFileSizeLimit(size_t bytes) { return fileSizeLimit = bytes, *this; }
  PlayRun& withPrepare(std::function<void(const std::filesystem::path&)> f) {
    return prepare = std::move(f), *this;
  }
};

struct PlayResult {
  int exitCode = -1;
  std::string log;  // standard output and error together
  std::filesystem::path dataDir;
  SceneDump dump;
  nlohmann::json prefs;  // null when there is no prefs.json
  std::vector<nlohmann::json> bridge;
  // The gallery folder's looks, and apart from them the faces photographed as each character's
  // first level started ("<gallery name>.before.png"); both sorted.
  std::vector<std::filesystem::path> gallery;
  std::vector<std::filesystem::path> before;
  std::shared_ptr<TempDir> folder;  // keeps the data folder until the result goes

  // The bridge lines whose "method" equals name.
  std::vector<nlohmann::json> bridgeCalls(const std::string& name) const;
  // A scene dump the script wrote with "dump {run}/NAME".
  SceneDump scriptDump(const std::string& name) const;
  // A preference value, null when absent.
  nlohmann::json pref(const std::string& key) const;
};

// One row of a playthrough table: its name, the run, and what to check of what the run left.
struct PlayCase {
  const char* name;
  PlayRun run;
  std::function<void(const PlayResult&)> check;
};
void PrintTo(const PlayCase& c, std::ostream* os);
// Plays the row: the game must have run to its last frame and left a scene dump, then the row's
// own checks run, with the game's log beside any failure. Skips where the game is not built.
void PlayAndCheck(const PlayCase& c);
// Names a table's instantiated rows after the rows.
struct PlayCaseName {
  std::string operator()(const testing::TestParamInfo<PlayCase>& info) const {
    return info.param.name;
  }
};

// Whether the game program is there to run (a test skips otherwise). Where the game must have
// been built (BLUSHBOX_REQUIRE_GAME=1, as ./test.sh and CI set it), a missing one also fails the
// test that asked.
bool GameBuilt();
// The game program beside the test program.
std::filesystem::path GameBinary();
// Quotes an argument whole for the shell.
std::string ShellQuoted(const std::string& s);
PlayResult Play(const PlayRun& run);

// Input-script preamble: agree on the consent dialog, tap Start, wait for the level to settle.
extern const char* const kAgreeAndStart;

// A run's prepare step that starts it with these preferences as the data folder's prefs.json.
std::function<void(const std::filesystem::path&)> WithPrefs(nlohmann::json prefs);
// A returning player who agreed to the terms and has the story mode open with its levels up to
// `level` unlocked, at the first makeup level: where a story level's row starts.
nlohmann::json StoryUnlocked(int level);
// The first step of the first makeup level played (the tweezers on both nose hairs). A tool at
// work keeps the tab bar down; once the step is done the bar is up, and the story tab can be
// tapped.
std::vector<std::string> FirstMakeupStep();
// Start on the home screen, then the first makeup step.
std::vector<std::string> StartAndFirstMakeupStep();
// Script parts written one line after another.
std::string JoinScript(const std::vector<std::vector<std::string>>& parts);

}  // namespace bbtest
