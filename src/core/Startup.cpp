/*
 * Turns the application's options into start-up settings, then creates the scene's root nodes.
 * Configure has to run before CreateSceneNodes, because it installs the platform bridge whose type
 * decides whether an ad overlay is made.
 */
#include "core/Startup.h"

#include <memory>

#include "core/CanvasController.h"
#include "core/GameRoot.h"
#include "core/StartupSettings.h"
#include "engine/AppOptions.h"
#include "engine/Files.h"
#include "engine/World.h"
#include "platform/AdOverlay.h"
#include "platform/AdsManager.h"
#include "platform/DesktopBridge.h"

namespace bb {

StartupOptions StartupOptions::From(const eng::AppOptions& app) {
  StartupOptions o;
  // An empty URL is not copied, so it cannot replace the address that Configure loads from the
  // settings file.
  if (!app.configUrl.empty()) o.configUrl = app.configUrl;
  o.localConfig = app.localConfig;
  o.channel = app.channel;
  o.appVersion = app.appVersion;
  o.dataDir = app.dataDir;
  o.ads = app.ads;
  return o;
}

void Startup::Configure(const StartupOptions& options) {
  StartupSettings& s = StartupSettings::Current();
  // Resets first, so nothing from an earlier call survives; the options are applied after the file
  // and so win over it.
  s = StartupSettings{};
  s.LoadFile(eng::files::Join(s.streamingAssets, "settings.json"));
  if (options.configUrl) {
    s.configUrl = *options.configUrl;
    // Document names are appended directly, so the base must end as a folder does.
    if (!s.configUrl.empty() && s.configUrl.back() != '/') s.configUrl += '/';
  }
  s.localConfig = options.localConfig;
  s.dataDir = options.dataDir;
  PlatformBridge::Install(std::make_shared<DesktopBridge>(
      DesktopBridgeOptions{options.channel, options.appVersion, options.ads, options.dataDir}));
}

void Startup::CreateSceneNodes(eng::World& world) {
  // Each node is created only when its instance, or the overlay's name, is not found.
  if (!AdsManager::instance()) world.CreateNode("AdsManager")->AddComponent<AdsManager>();
  // On the desktop the ads play on an overlay of their own.
  auto* desktop = dynamic_cast<DesktopBridge*>(PlatformBridge::Current());
  if (desktop && !world.Find("AdOverlay"))
    world.CreateNode("AdOverlay")->AddComponent<AdOverlay>()->Attach(*desktop);
  if (!CanvasController::Instance())
    world.CreateNode("CanvasController")->AddComponent<CanvasController>();
  if (!GameRoot::Instance()) world.CreateNode("GameRoot")->AddComponent<GameRoot>();
}

}  // namespace bb
