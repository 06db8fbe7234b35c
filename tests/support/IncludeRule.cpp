#include "support/IncludeRule.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace bbtest {

namespace {

namespace fs = std::filesystem;

using Layers = std::set<std::string>;

// What each layer builds on, besides itself. A new folder under engine/ or game/ must be added
// here, which is the moment to decide where it sits.
const std::map<std::string, Layers>& Table() {
  static const std::map<std::string, Layers> table = [] {
    std::map<std::string, Layers> t;
    const Layers core{"engine/base"};
    const Layers scene{"engine/scene", "engine/base"};
    t["engine/base"] = {};
    t["engine/scene"] = core;
    t["engine/render"] = scene;
    t["engine/physics"] = scene;
    t["engine/audio"] = scene;
    t["engine/anim"] = scene;
    t["engine/input"] = {"engine/render", "engine/scene", "engine/base"};
    t["engine/ui"] = {"engine/input", "engine/render", "engine/scene", "engine/base"};
    t["engine/harness"] = {"engine/ui",      "engine/input",  "engine/anim",  "engine/audio",
                           "engine/physics", "engine/render", "engine/scene", "engine/base"};
    t["engine/app"] = t["engine/harness"];
    t["engine/app"].insert("engine/harness");

    // The game sees the engine below its harness and app; its shared layers form a chain.
    Layers below = t["engine/harness"];
    for (const char* layer : {"game/platform", "game/common", "game/services", "game/ui",
                              "game/paint", "game/puzzle"}) {
      t[layer] = below;
      below.insert(layer);
    }
    // The makeup mode: its screens and its tools side by side, neither knowing the other (a tool
    // reaches the screens through its host), and the level flow over both, which starts the
    // tools and wires the screens.
    t["game/makeup/screens"] = below;
    t["game/makeup/tools"] = below;
    t["game/makeup/flow"] = below;
    t["game/makeup/flow"].insert({"game/makeup/screens", "game/makeup/tools"});
    // The story mode stands beside the makeup mode, on the shared layers; a story level that
    // starts a makeup tool is that tool's host, so it sees the tools (and nothing else of the
    // makeup mode).
    t["game/story"] = below;
    t["game/story"].insert("game/makeup/tools");
    below.insert({"game/makeup/screens", "game/makeup/tools", "game/makeup/flow", "game/story"});
    // The autoplay plays the whole game from above it, through the engine's pointer driving.
    t["game/autoplay"] = below;
    t["game/autoplay"].insert("engine/harness");
    below.insert({"game/autoplay", "engine/harness", "engine/app"});
    t["app"] = below;
    return t;
  }();
  return table;
}

// "engine/scene/World.h" -> "engine/scene"; "app/main.cpp" -> "app"; the makeup mode's layers
// one folder deeper ("game/makeup/tools/ToolBase.h" -> "game/makeup/tools"); "" outside any
// layer.
std::string LayerOf(const std::string& path) {
  auto first = path.find('/');
  if (first == std::string::npos) return "";
  std::string top = path.substr(0, first);
  if (top == "app") return "app";
  if (top != "engine" && top != "game") return "";
  auto second = path.find('/', first + 1);
  if (second == std::string::npos) return "";
  if (path.compare(0, second, "game/makeup") != 0) return path.substr(0, second);
  auto third = path.find('/', second + 1);
  return third == std::string::npos ? path.substr(0, second) : path.substr(0, third);
}

void CheckOne(const std::string& file, int line, const std::string& include,
              std::vector<IncludeViolation>& out) {
  auto add = [&](std::string why) { out.push_back({file, line, include, std::move(why)}); };
  const std::string from = LayerOf(file);
  auto rule = Table().find(from);
  if (rule == Table().end()) return add("'" + file + "' lies in no layer folder of the rule");
  if (include.rfind("../", 0) == 0 || include.find("/../") != std::string::npos)
    return add("includes are written from src/, not relative to the file");
  const std::string to = LayerOf(include);
  if (to.empty()) return;  // not one of ours (a library header found on the include path)
  if (to == from) return;
  if (from.rfind("engine/", 0) == 0 && to.rfind("game/", 0) == 0)
    return add("the engine never includes the game");
  if (!Table().count(to)) return add("'" + to + "' is not a layer of the rule");
  if (!rule->second.count(to)) return add(from + " may not include " + to);
}

}  // namespace

std::string IncludeViolation::Describe() const {
  return file + ":" + std::to_string(line) + ": #include \"" + include + "\": " + why;
}

std::vector<IncludeViolation> CheckIncludeRule(const std::string& srcRoot) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<IncludeViolation> out;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string file = fs::relative(path, srcRoot).generic_string();
    std::ifstream in(path);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      std::smatch m;
      if (std::regex_search(text, m, kInclude)) CheckOne(file, line, m[1].str(), out);
    }
  }
  return out;
}

}  // namespace bbtest
