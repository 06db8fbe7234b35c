// Targets a finger can hit, measured on the main scene as a phone shows it: the game's dump at the
// phone's reference size (1080 x 1920 pixels, the canvas's own units). Every widget a player taps
// or drags takes at least 48 dp (126 pixels on that screen, 2.625 pixels a dp) each way, every
// text is drawn at 12 sp (32 pixels) or more, and a locked choice shows the lock picture rather
// than a change of colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Playthrough.h"

namespace touch_targets {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kMinTargetPixels = 126;  // 48 dp at 2.625 pixels a dp
constexpr double kMinTextPixels = 32;     // 12 sp, rounded up
constexpr const char* kLockPicture = "UI/lock";

// What the checks find wrong in a dump, one line each.
std::vector<std::string> Faults(const std::vector<json>& nodes) {
  std::vector<std::string> out;
  for (const json& n : nodes) {
    const std::string path = n.value("path", "");
    if (n.contains("hitArea")) {
      const json& a = n["hitArea"];
      const double w = a[2].get<double>(), h = a[3].get<double>();
      if (w < kMinTargetPixels || h < kMinTargetPixels)
        out.push_back(path + ": target " + std::to_string(int(w)) + " x " + std::to_string(int(h)));
    }
    if (n.contains("fontSize") && !n.value("text", "").empty() &&
        n["fontSize"].get<double>() < kMinTextPixels)
      out.push_back(path + ": text at " + std::to_string(n["fontSize"].get<int>()));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if ((name == "LockIcon" || name == "Lock") && n.value("sprite", "") != kLockPicture)
      out.push_back(path + ": a lock without the lock picture");
  }
  return out;
}

std::vector<json> ReadDump(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line, nullptr, false));
  return out;
}

// The checks catch what they are for, and leave alone what a finger never aims at.
TEST(TouchTargets, TheChecksFindTargetsTooSmallTextTooSmallAndLocksByColour) {
  struct Case {
    const char* what;
    json node;
    bool fault;
  };
  const Case cases[] = {
      {"a button of 48 dp", {{"path", "A"}, {"hitArea", {0, 0, 126, 126}}}, false},
      {"a button one pixel short",
       {{"path", "B"}, {"hitArea", {0, 0, 400, 125}}, {"components", {"Button"}}},
       true},
      {"a widget that takes no hits", {{"path", "C"}, {"rect", {0, 0, 20, 20}}}, false},
      {"a text at 12 sp", {{"path", "T"}, {"text", "Save"}, {"fontSize", 32}}, false},
      {"a small text", {{"path", "U"}, {"text", "Save"}, {"fontSize", 28}}, true},
      {"an empty small text", {{"path", "V"}, {"text", ""}, {"fontSize", 20}}, false},
      {"a lock picture", {{"path", "P/LockIcon"}, {"sprite", "UI/lock"}}, false},
      {"a lock by colour", {{"path", "P/LockIcon"}, {"color", {0.5, 0.5, 0.5, 1}}}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Faults({c.node}).size(), c.fault ? 1u : 0u) << c.what;
}

// The whole main scene at the phone's reference size with the hair choice open, one of its items
// locked: every screen's widgets are in the dump (the hidden ones at their own size), and the
// panel's items as the player meets them.
TEST(TouchTargets, EveryTargetOfTheMainSceneFitsAFinger) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  bbtest::PlayResult r = bbtest::Play(
      bbtest::PlayRun()
          .withArgs({"--size", "1080x1920"})
          .withScript("wait 0.5\ntap @UICanvas/HomePage/StartBtn\nwait 3\ndump {run}/scene.jsonl\n")
          .withFrames(240)
          .withPrepare([](const fs::path& dir) {
            std::ofstream(dir / "prefs.json")
                << json{{"UserChooseAgree", 1}, {"makeup_progress", "0,5"}}.dump();
          }));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  std::vector<json> nodes = ReadDump(fs::path(r.folder->path()) / "scene.jsonl");
  ASSERT_GT(nodes.size(), 300u);
  size_t targets = 0, texts = 0;
  for (const json& n : nodes) {
    targets += n.contains("hitArea");
    texts += n.contains("fontSize");
  }
  EXPECT_GT(targets, 40u);
  EXPECT_GT(texts, 40u);
  for (const std::string& fault : Faults(nodes))
    ADD_FAILURE() << fault;

  // The hair choice: the third item is locked (the roster's unlock entry), shown by its lock
  // picture on an item drawn in the same colour as the others.
  bbtest::SceneDump dump = r.scriptDump("scene.jsonl");
  const std::string items = "UICanvas/DressingSelectPanel/Content/";
  std::vector<std::string> locked;
  for (int i = 0; i < 4; ++i) {
    const std::string item = items + std::to_string(i);
    ASSERT_TRUE(dump.shown(item)) << item;
    if (dump.shown(item + "/LockIcon")) locked.push_back(item);
    const json* picture = dump.node(item + "/RawImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ((*picture)["color"], json({1.0, 1.0, 1.0, 1.0})) << item << " is tinted";
  }
  ASSERT_EQ(locked, std::vector<std::string>{items + "2"});
  const std::vector<float> lock = dump.rect(items + "2/LockIcon");
  ASSERT_EQ(lock.size(), 4u);
  EXPECT_GE(lock[2], 64) << "the lock reads at a glance";
}

}  // namespace
}  // namespace touch_targets
