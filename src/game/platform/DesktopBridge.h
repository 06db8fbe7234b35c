// The platform side on the desktop. It answers like a phone: channel and version from the app's
// options, permissions granted, ad availability from --ads, and it appends one JSON line per call
// to <data-dir>/bridge.jsonl ({"object","method","args","result"}), so tests and tools can see
// what the game asked of the platform. Map arguments sent as JSON text are recorded as objects;
// values under keys that name a secret are masked. Ad requests go on to onAdRequest (the ad
// overlay), which plays them on screen and reports back through AdsManager::Deliver. Starting
// the attribution service goes on to onAttributionStart with the answer the desktop gives every
// install: organic, the way the service attributes an install that came from no campaign.
//
// Pictures the game keeps for the player ("savePicture") go into the user's pictures folder under
// a new name each time, never over a file that is there; a picture handed over for sharing
// ("sharePicture") has no share sheet to go to on the desktop: the folder that holds it opens in
// a window (in a windowed run only).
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
  std::string picturesDir{};      // where kept pictures go; "" = the user's pictures folder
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
  // The user's pictures folder: XDG_PICTURES_DIR of the user-dirs file, else ~/Pictures; "" when
  // there is no home folder.
  static std::string UserPicturesDir();
  // Where kept pictures go: the option, else the user's pictures folder.
  std::string picturesDir() const;
  // Opens a local folder in the desktop's file manager; replaceable so tests open nothing.
  std::function<bool(const std::string& folder)> openFolder;
  // A name from the game made safe as a file name: letters, digits, '-', '_' and '.' (others
  // become '_'), no leading dot, at most 64 characters; "Blushbox" when nothing is left.
  static std::string SafeFileName(const std::string& name);
  // Kept pictures are PNG files of at most this many bytes.
  static constexpr size_t kMaxPictureBytes = size_t(16) << 20;

 private:
  eng::Json Answer(std::string_view method, const eng::Json& args);
  // The path the picture was kept under, or false.
  eng::Json SavePicture(const std::string& source, const std::string& name);
  eng::Json SharePicture(const std::string& source);
  void Record(std::string_view object, std::string_view method, const eng::Json& args,
              const eng::Json& result);

  DesktopBridgeOptions options_;
};

}  // namespace bb
