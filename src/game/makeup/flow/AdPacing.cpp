/*
 * Decides when an interstitial is due, shows it, and sends the start-up analytics.
 * StartAnalyticsOnce works on its first call alone and does not ask for consent, so the caller has
 * to check HasConsent. CheckShowInterConfig only answers whether a moment calls for an ad.
 * ShowInterstitial mutes the music, keeps the follow-up step and subscribes to the close event;
 * OnCloseInterCallback undoes all three.
 */
#include "game/makeup/flow/AdPacing.h"

#include <string>
#include <utility>

#include "engine/base/Prefs.h"
#include "engine/scene/World.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/DateText.h"
#include "game/common/GameLog.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/AnalyticsEvents.h"
#include "game/services/Attribution.h"
#include "game/services/AudioManager.h"

namespace bb {

eng::Prefs& AdPacing::Prefs() const {
  return owner_.world().prefs();
}

bool AdPacing::HasConsent() const {
  return Prefs().GetInt(SaveKeys::kUserChooseAgree, 0) == 1;
}

void AdPacing::StartAnalyticsOnce() {
  if (adsStarted_) return;
  adsStarted_ = true;
  InitAds();
}

void AdPacing::InitAds() {
  const AnalyticsSettings& ids = GameRoot::analytics();
  EventTracker::InitEventTracker(ids.trackerAppName, ids.analyticsAppId, ids.trackerServer);
  Analytics::InitThinkingData(ids.analyticsAppId);
  if (Attribution* attribution = Attribution::Instance()) attribution->StartService(ids);
  AnalyticsEvents::TrackProductNameEvent(ids.productName);
  if (!Prefs().HasKey(SaveKeys::kFirstEnter)) {
    AnalyticsEvents::TrackUserUpdateProperty("in_date", DateText::Format(DateText::Now()));
    // Saved at once, so in_date is not sent again on later runs.
    Prefs().SetString(SaveKeys::kFirstEnter, "true");
    Prefs().Save();
  }
  AnalyticsEvents::TrackUserUpdateProperty("app_version", AdsRoot::GetAppVersion());
  LogRetainedDate();
}

void AdPacing::ListenToAds() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  // The inner lambda keeps the bare pointer, so only text that lives as long as the subscriptions,
  // such as these literals, may be passed.
  auto log = [](const char* what) { return [what] { GameLog::Log(what); }; };
  ads->onBannerLoadFail.Add(log("banner failed to load"));
  ads->onBannerImpression.Add(eng::WhileAlive(&owner_, [this] { isBannerShowed = true; }));
  ads->onBannerClick.Add(log("banner clicked"));
  ads->onInterstitialOpen.Add(log("interstitial opened"));
  ads->onInterstitialLoaded.Add(log("interstitial loaded"));
  ads->onInterstitialClose.Add(log("interstitial closed"));
  ads->onRewardOpen.Add(log("reward video opened"));
  ads->onRewardLoaded.Add(log("reward video loaded"));
  ads->onRewardComplete.Add(log("reward video completed"));
  ads->onAdsInitSucceed.Add(log("ads initialised"));
}

void AdPacing::ShowBanner() {
  bannerRequested_ = true;
  if (GameRoot::config().showBanner > 0)
    AdsRoot::ShowBanner(GameRoot::config().bannerPos != "bottom");
}

void AdPacing::HideBanner() {
  if (AdsManager::Instance()) AdsManager::Instance()->HideBanner();
}

bool AdPacing::CheckShowInterConfig(const Moment& at) const {
  int mode = GameRoot::config().showInter;
  if (mode == 0) return false;
  if (mode == 2) {
    // Mode 2 differs from the other non-zero modes only in this one moment of the first character.
    // It is tested before the last-level rule, so it holds even if levelCount is 5.
    if (at.character == 0 && at.level == 5) return true;
  } else if (at.character == 0) {
    return false;
  }
  if (at.level == at.levelCount) return false;
  if (at.character >= 1 && at.character <= 3)
    return at.lastTool == "FenBing" || at.lastTool == "KouHong";
  // With levelCount 6, level 4 is due and level 3 is not; level 6 was already turned away above.
  if (at.character >= 4) return at.level % 2 == 0;
  return false;
}

// On false, afterClose has not been taken and will not run, so the caller has to go on by itself.
bool AdPacing::ShowInterstitial(std::function<void()> afterClose) {
  if (!HasConsent() || !AdsRoot::IsAvailableInterstitial()) return false;
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return false;
  AudioManager::EnableMusic(false);
  afterClose_ = std::move(afterClose);
  // Subscribed before the ad is shown, so a close reported during the show call is not missed.
  interCloseSubscription_ =
      ads->onInterstitialClose.Add(eng::WhileAlive(&owner_, [this] { OnCloseInterCallback(); }));
  AdsRoot::ShowInterstitial();
  LogShouldShowInter();
  return true;
}

void AdPacing::OnCloseInterCallback() {
  AudioManager::EnableMusic(true);
  lastShowAds = static_cast<float>(owner_.world().realtime());
  LogShowInterCallback();
  if (AdsManager* ads = AdsManager::Instance())
    ads->onInterstitialClose.Remove(interCloseSubscription_);
  interCloseSubscription_ = 0;
  // The subscription and afterClose_ are cleared before the step runs, so the step can start
  // another interstitial without its new values being wiped.
  if (auto next = std::exchange(afterClose_, nullptr)) next();
}

void AdPacing::LogShouldShowInter() {
  AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenInterTriggered);
  Analytics::SetThinkTrackEvent("ad_triger", eng::Json::object());
}

void AdPacing::LogShowInterCallback() {
  AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenInterShown);
  Analytics::SetThinkTrackEvent("ad_show", eng::Json::object());
}

void AdPacing::LogEnter(const char* event, int character, int level) const {
  // Both numbers are sent counting from one: character 0 at level 2 goes out as role r1, index 3.
  std::string role = "r";
  role += std::to_string(character + 1);
  Analytics::SetThinkTrackEvent(event, eng::Json{{"role", role}, {"index", level + 1}});
}

int AdPacing::DaysFrom2000(int64_t wallSeconds) {
  int64_t diff = wallSeconds - DateText::kYear2000;
  return static_cast<int>(diff >= 0 ? diff / 86400 : -((-diff) / 86400));
}

void AdPacing::LogRetainedDate() {
  int64_t now = DateText::Now();
  int today = DaysFrom2000(now);
  std::string stored = Prefs().GetString(SaveKeys::kFirstLaunchDate, "");
  int64_t first = now;
  if (!stored.empty() && !DateText::Parse(stored, first)) {
    GameLog::LogWarning("FirstLaunchDate '" + stored + "' is unreadable; counting from now");
    first = now;
  }
  Prefs().SetString(SaveKeys::kFirstLaunchDate, DateText::Format(first));
  // Compares calendar days, not elapsed hours: a first launch at 23:50 and a return at 00:10 the
  // next day give 1. A player who comes back only after two days gives 2 and sends nothing; the
  // stored key stops a repeat within the same day.
  if (today - DaysFrom2000(first) == 1 && !Prefs().HasKey(SaveKeys::kSetFirstLaunchDate)) {
    AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenNextDayReturn);
    Prefs().SetInt(SaveKeys::kSetFirstLaunchDate, 1);
  }
  Prefs().Save();
}

}  // namespace bb
