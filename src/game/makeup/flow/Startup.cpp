/*
 * Turns the game's command-line options into start-up settings, then fills the gaps in the scene.
 * Parse only records values in StartupOptions. Configure resets the shared records of GameRoot,
 * loads the shipped files into them, lays the options over the settings and installs a
 * DesktopBridge. CreateSceneNodes looks that bridge up again to connect the ad overlay and the
 * attribution answer, so it has to run after Configure; with no desktop bridge in place it skips
 * those two connections.
 */
#include "game/makeup/flow/Startup.h"

#include <charconv>
#include <memory>

#include "engine/base/Files.h"
#include "engine/base/OptionTable.h"
#include "engine/scene/World.h"
#include "game/common/GalleryStore.h"
#include "game/common/GameRoot.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/platform/AdOverlay.h"
#include "game/platform/AdsManager.h"
#include "game/platform/DesktopBridge.h"
#include "game/services/Attribution.h"

namespace bb {

namespace {

// Searches below every top-level node, so a component deep inside a scene counts too. LevelFlow
// needs this search because, unlike the other behaviours added at start-up, it is not looked up
// through an Instance().
template <class T>
bool HasComponent(const eng::World& world) {
  for (eng::Node* n : world.TopLevelNodes())
    if (n->GetComponentInChildren<T>(true)) return true;
  return false;
}

}  // namespace

std::string StartupOptions::Usage() {
  // The std::string around the first literal is needed: two plain literals and a const char*
  // cannot be joined with +. The version comes from kAppVersion, so the text follows the constant.
  return std::string(
             "game options:\n"
             "  --config-url URL         remote configuration base\n"
             "  --local-config           use the shipped configuration only\n"
             "  --channel NAME           distribution channel name\n"
             "  --app-version X          application version (default ") +
         kAppVersion +
         ")\n"
         "  --ads available|none|fail\n"
         "  --pictures-dir DIR       where the gallery's Save keeps pictures (default: the\n"
         "                           user's pictures folder)\n"
         "  --autoplay makeup[:N]    play N levels (default: the whole roster) with the pointer\n";
}

// The options are written straight into o as they are read, so o is meant for use only when the
// result is true. The callbacks refuse a value by filling e and returning false.
bool StartupOptions::Parse(const std::vector<std::string>& args, StartupOptions& o,
                           std::string& error) {
  eng::OptionTable t;
  t.Flag("--local-config", &o.localConfig);
  // An empty base keeps the shipped one.
  t.Value("--config-url", [&o](const std::string& v, std::string&) {
    if (!v.empty()) o.configUrl = v;
    return true;
  });
  t.Value("--channel", &o.channel);
  t.Value("--pictures-dir", &o.picturesDir);
  t.Value("--app-version", &o.appVersion);
  t.Value("--ads", [&o](const std::string& v, std::string& e) {
    // The comma expression sets the message first and then yields false as the callback's result.
    if (v != "available" && v != "none" && v != "fail")
      return e = "--ads must be available, none or fail, got " + v, false;
    o.ads = v;
    return true;
  });
  t.Value("--autoplay", [&o](const std::string& v, std::string& e) {
    const std::string mode = "makeup";
    // Only the beginning is compared here; what follows the mode is judged below. "makeup" leaves
    // rest empty and levels at 0, the whole roster, while "makeup:3" leaves ":3" and gives 3.
    if (v.compare(0, mode.size(), mode) != 0)
      return e = "--autoplay takes makeup[:N], got " + v, false;
    std::string rest = v.substr(mode.size());
    int levels = 0;
    if (!rest.empty()) {
      // Parsing starts behind the expected colon; rest is not empty, so that position is at most
      // its end. "makeup:" leaves no digits and fails through ec, "makeup:3x" stops before the x
      // and fails the end check, and "makeup:0" fails levels < 1.
      auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), levels);
      if (rest[0] != ':' || ec != std::errc() || end != rest.data() + rest.size() || levels < 1)
        return e = "--autoplay takes makeup[:N] with N a whole number from 1, got " + v, false;
    }
    // Set only after every check, so a refused value does not switch autoplay on.
    o.autoplay = true;
    o.autoplayLevels = levels;
    return true;
  });
  return t.Parse(args, nullptr, error);
}

void Startup::Configure(const StartupOptions& options) {
  StartupSettings& s = GameRoot::settings();
  // Starting from fresh defaults keeps values of an earlier call from surviving where the file
  // does not mention them. It must come before LoadFile, whose path is built from the reset
  // streamingAssets.
  s = StartupSettings{};
  s.LoadFile(eng::files::Join(s.streamingAssets, "settings.json"));
  // Parse never stores an empty base, but a caller that fills the options itself can, hence the
  // empty test before back(). A base of "base/cfg" becomes "base/cfg/".
  if (options.configUrl) {
    s.configUrl = *options.configUrl;
    // Document names are appended directly, so the base must end as a folder does.
    if (!s.configUrl.empty() && s.configUrl.back() != '/') s.configUrl += '/';
  }
  s.localConfig = options.localConfig;
  s.dataDir = options.dataDir;
  if (!s.dataDir.empty()) GalleryStore::RemoveLeftovers(eng::files::Join(s.dataDir, "gallery"));
  AnalyticsSettings& ids = GameRoot::analytics();
  ids = AnalyticsSettings{};
  ids.LoadFile(eng::files::Join(s.streamingAssets, "analytics.json"));
  PlatformBridge::Install(std::make_shared<DesktopBridge>(
      DesktopBridgeOptions{options.channel, options.appVersion, options.ads, options.dataDir,
                           options.openLinks, options.picturesDir}));
}

void Startup::CreateSceneNodes(eng::World& world) {
  if (!AdsManager::Instance()) world.CreateNode("AdsManager")->AddComponent<AdsManager>();
  // On the desktop the ads play on an overlay of their own.
  auto* desktop = dynamic_cast<DesktopBridge*>(PlatformBridge::Instance());
  // The cast gives null when the installed bridge is of another kind or there is none, and then no
  // overlay is made.
  if (desktop && !world.Find("AdOverlay"))
    world.CreateNode("AdOverlay")->AddComponent<AdOverlay>()->Attach(*desktop);
  // Has to come before the attribution hook below, which binds to the instance that exists at that
  // moment.
  if (!Attribution::Instance())
    world.CreateNode(Attribution::kReceiverName)->AddComponent<Attribution>();
  // The desktop's attribution answers a moment after the start, between frames.
  if (desktop)
    desktop->onAttributionStart =
        eng::WhileAlive(Attribution::Instance(),
                        [](Attribution* a, const eng::Json& r) { a->DeliverLater(r, 0.5); });
  if (!HasComponent<LevelFlow>(world)) world.CreateNode("LevelFlow")->AddComponent<LevelFlow>();
  if (!GameRoot::Instance()) world.CreateNode("GameRoot")->AddComponent<GameRoot>();
}

}  // namespace bb
