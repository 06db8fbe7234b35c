/*
 * Prepares the shared settings and the platform bridge, then adds the scene nodes the makeup flow
 * needs. Settings are layered: defaults, then the shipped file, then the options. Configure has to
 * come first, because CreateSceneNodes looks up the bridge it installs and GameRoot reads the
 * settings when it wakes.
 */
#include "game/makeup/Startup.h"

#include <memory>

#include "engine/base/Files.h"
#include "engine/scene/World.h"
#include "game/common/StartupSettings.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/platform/AdOverlay.h"
#include "game/platform/AdsManager.h"
#include "game/platform/DesktopBridge.h"

namespace bb {

void Startup::Configure(const StartupOptions& options) {
  StartupSettings& s = GameRoot::settings();
  // Starting from defaults keeps values of an earlier call from showing through where the file is
  // silent.
  s = StartupSettings{};
  s.LoadFile(eng::files::Join(s.streamingAssets, "settings.json"));
  if (options.configUrl) {
    s.configUrl = *options.configUrl;
    // Document names are appended directly, so the base must end as a folder does.
    if (!s.configUrl.empty() && s.configUrl.back() != '/') s.configUrl += '/';
  }
  s.localConfig = options.localConfig;
  s.dataDir = options.dataDir;
  AnalyticsSettings& ids = GameRoot::analytics();
  ids = AnalyticsSettings{};
  ids.LoadFile(eng::files::Join(s.streamingAssets, "analytics.json"));
  PlatformBridge::Install(std::make_shared<DesktopBridge>(
      DesktopBridgeOptions{options.channel, options.appVersion, options.ads, options.dataDir}));
}

void Startup::CreateSceneNodes(eng::World& world) {
  // Singletons the scene already holds are kept. GameRoot is added after the controller that its
  // boot hands over to.
  if (!AdsManager::Instance()) world.CreateNode("AdsManager")->AddComponent<AdsManager>();
  // On the desktop the ads play on an overlay of their own.
  auto* desktop = dynamic_cast<DesktopBridge*>(PlatformBridge::Instance());
  if (desktop && !world.Find("AdOverlay"))
    world.CreateNode("AdOverlay")->AddComponent<AdOverlay>()->Attach(*desktop);
  if (!CanvasController::Instance())
    world.CreateNode("CanvasController")->AddComponent<CanvasController>();
  if (!GameRoot::Instance()) world.CreateNode("GameRoot")->AddComponent<GameRoot>();
}

}  // namespace bb
