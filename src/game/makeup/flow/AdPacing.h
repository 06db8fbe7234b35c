// When the makeup mode shows ads and what the analytics hear of it: the player's consent, the
// start of the tracking services (once a run, and only with consent), the banner, the
// interstitial between levels with its pacing rules, the retained-days report and the level
// events. The level flow owns one and tells it where the player is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Json.h"

namespace eng {
class Prefs;
}

namespace bb {

class AdPacing {
 public:
  // Where the player is when a level ends: what the interstitial rules look at.
  struct Moment {
    int character = 0;  // roster index
    int level = 0;      // index of the level about to start (one past the level just finished)
    int levelCount = 0;
    std::string lastTool;  // the level-plan id of the last tool started
  };

  // owner: the behaviour whose world and life the pacing shares.
  explicit AdPacing(eng::Component& owner) : owner_(owner) {}
  AdPacing(const AdPacing&) = delete;
  AdPacing& operator=(const AdPacing&) = delete;

  // Listens to the ads facade's events.
  void ListenToAds();
  // Whether the player has agreed on the consent panel (now or in an earlier run): nothing is
  // tracked and no ad is shown before.
  bool HasConsent() const;
  // Once a run, whichever of the start-up and the consent panel comes first.
  void StartAnalyticsOnce();
  void InitAds();

  // Shows the banner when the configuration asks for one (at the top unless "bottom").
  void ShowBanner();
  void HideBanner();
  // Whether a banner was asked for since the start (one held back for consent was not).
  bool bannerRequested() const { return bannerRequested_; }

  // Whether the configuration wants an interstitial at this moment.
  bool CheckShowInterConfig(const Moment& at) const;
  // Shows an interstitial when one can be shown, with the music off until it closes; afterClose
  // runs then. False, with nothing shown, otherwise.
  bool ShowInterstitial(std::function<void()> afterClose);

  // "enter" / "finish" of a level, with the role and the level number.
  void LogEnter(const char* event, int character, int level) const;
  // Whole days from 2000-01-01 00:00:00 to a local wall-clock time (DateText seconds).
  static int DaysFrom2000(int64_t wallSeconds);
  void LogRetainedDate();

  bool isBannerShowed = false;  // the banner reported an impression
  float lastShowAds = -999;     // real time of the last interstitial's close

 private:
  eng::Prefs& Prefs() const;
  void OnCloseInterCallback();
  void LogShouldShowInter();
  void LogShowInterCallback();

  eng::Component& owner_;
  std::function<void()> afterClose_;
  int interCloseSubscription_ = 0;
  bool adsStarted_ = false;
  bool bannerRequested_ = false;
};

}  // namespace bb
