// The platform side on the desktop. It answers like a phone: channel and version from the app's
// options, permissions granted, ad availability from --ads, and it appends one JSON line per call
// to <data-dir>/bridge.jsonl ({"object","method","args","result"}), so tests and tools can see
// what the game asked of the platform. Map arguments sent as JSON text are recorded as objects;
// values under keys that name a secret are masked. Ad requests go on to onAdRequest (the ad
// overlay), which plays them on screen and reports back through AdsManager::Deliver. Starting
// the attribution service goes on to onAttributionStart with the answer the desktop gives every
// install: organic, the way the service attributes an install that came from no campaign.
#pragma once

#include <functional>
#include <string>

#include "game/platform/PlatformBridge.h"

namespace bb {

struct DesktopBridgeOptions {
  std::string channel;            // "" = the build has no channel
  std::string appVersion;         // version name of this build
  std::string ads = "available";  // "available", "none" or "fail"
  std::string dataDir;            // where bridge.jsonl goes; "" records nothing
  bool openLinks = true;          // false (headless runs): addresses are recorded, not opened
};

class DesktopBridge : public PlatformBridge {
 public:
  explicit DesktopBridge(DesktopBridgeOptions options);

  eng::Json Call(std::string_view object, std::string_view method, const eng::Json& args) override;

  const DesktopBridgeOptions& options() const { return options_; }
  std::string logPath() const;
  // Opens an http(s) address in the system browser; replaceable so tests open nothing.
  std::function<bool(const std::string& url)> openUrl;
  // Receives the ad requests (showBanner, hideBanner, showInterstitial, showRewardVideo) so an
  // on-screen stand-in can play them; unset, ads are only recorded.
  std::function<void(std::string_view method, const eng::Json& args)> onAdRequest;
  // Receives the attribution service's answer once it has been started; the receiver hands it to
  // the game between frames, as the phone's service does. Unset, the answer never comes.
  std::function<void(const eng::Json& attribution)> onAttributionStart;
  // The desktop's attribution of this install.
  static eng::Json DesktopAttribution();

 private:
  eng::Json Answer(std::string_view method, const eng::Json& args);
  void Record(std::string_view object, std::string_view method, const eng::Json& args,
              const eng::Json& result);

  DesktopBridgeOptions options_;
};

}  // namespace bb
