// The ads facade: a scene behaviour kept across scene reloads that shows and hides the banner,
// asks whether ads are ready, shows interstitials and reward videos, and turns the platform's ad
// texts (Callback) into events. The first AdsManager to wake is the instance; later ones are
// ignored. AdsRoot forwards to that instance and answers false or "" without it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace bb {

// An ad event with add/remove subscriptions. Handlers may unsubscribe (or subscribe others) while
// it fires; changes take effect on the next fire.
class AdEvent {
 public:
  using Handler = std::function<void()>;
  int Add(Handler handler);
  void Remove(int id);
  void Fire();
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class AdsManager : public eng::Component {
 public:
  static AdsManager* Instance() { return instance_.get(); }

  void ShowBanner(bool isTop);
  void HideBanner();
  bool IsAvailableInterstitial();
  bool IsAvailableRewardVideo();
  void ShowInterstitial(const std::string& scenes);
  void ShowRewardVideo(const std::string& scenes);

  // The platform side reports through here; unknown texts are ignored.
  void Callback(const std::string& text);
  // Delivers a text to the current instance (the platform's entry point); false without one.
  static bool Deliver(const std::string& text);

  // The banner as the platform last reported it: on screen since its impression, until it is
  // hidden or fails to load; at the top or the bottom as last asked.
  bool bannerShown() const { return bannerShown_; }
  bool bannerAtTop() const { return bannerAtTop_; }

  bool IsAdsInitSucceed = false;
  AdEvent onAdsInitSucceed, onAdsInitFail, onBannerLoadFail, onBannerImpression, onBannerClick,
      onInterstitialOpen, onInterstitialLoaded, onInterstitialClose, onRewardOpen, onRewardLoaded,
      onRewardComplete, onRewardInterrupt;

 protected:
  void Awake() override;

 private:
  static inline eng::Ref<AdsManager> instance_;
  bool bannerShown_ = false;
  bool bannerAtTop_ = false;
};

class AdsRoot {
 public:
  // The placement passed with every ad: the name of the active scene.
  static inline std::string sceneName = "MainGame";

  static void ShowBanner(bool isTop);
  static void HideBanner();
  static bool IsAvailableInterstitial();
  static bool IsAvailableRewardVideo();
  static void ShowInterstitial();
  static void ShowRewardVideo();
  static std::string GetAppVersion();
};

}  // namespace bb
