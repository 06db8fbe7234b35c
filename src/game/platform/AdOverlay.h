// The desktop stand-in for the phone's ads: a banner strip at the top or the bottom of the
// screen, an interstitial that covers the game until its close button is pressed, and a reward
// video with "Watch to the end" and "Close" buttons. It plays the requests the desktop bridge
// passes on and reports back with the platform's ad texts through AdsManager::Deliver, so the
// game sees the same events as on a phone. Availability follows the bridge's --ads option:
// "available" plays everything, "none" shows nothing, "fail" reports every request as failed.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Json.h"
#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"

namespace bb {

class DesktopBridge;

class AdOverlay : public eng::Component {
 public:
  // Builds the overlay's screen under node (a canvas drawn above the game).
  void Build();
  // Routes the ad requests of bridge to this overlay.
  void Attach(DesktopBridge& bridge);
  void OnAdRequest(std::string_view method, const eng::Json& args);

  // The overlay's parts, for the game loop and for tests to press.
  eng::Ref<eng::Node> banner, interstitial, rewardVideo;
  eng::Ref<eng::Button> interstitialClose, rewardWatch, rewardClose;
  std::string ads = "available";

 protected:
  void Awake() override;

 private:
  void Close(const eng::Ref<eng::Node>& screen, const char* report);
};

}  // namespace bb
