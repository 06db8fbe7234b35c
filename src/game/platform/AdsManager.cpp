/*
 * Carries ad requests out to the platform bridge and brings its replies back as events. Requests
 * go through Call as a method name with a JSON argument array, and showing an ad returns nothing
 * to the caller. Outcomes arrive later as texts through Deliver, which hands them to Callback on
 * the current instance; that updates the banner and init flags and fires the matching AdEvent.
 * Subscribe before requesting, since an event is not replayed to late handlers.
 */
#include "game/platform/AdsManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/platform/CommonUtils.h"
#include "game/platform/PlatformBridge.h"

namespace bb {

using eng::Json;

namespace {

// Without a bridge the result is a null Json, which AsBool reads as false, so availability queries
// then answer "not ready".
Json Call(std::string_view method, Json args) {
  PlatformBridge* bridge = PlatformBridge::Instance();
  return bridge ? bridge->Call("ads", method, args) : Json();
}

bool AsBool(const Json& j) {
  return j.is_boolean() && j.get<bool>();
}

}  // namespace

int AdEvent::Add(Handler handler) {
  // The stored id and the returned one are the same value, because the counter moves only
  // afterwards; removed ids are not handed out again.
  handlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void AdEvent::Remove(int id) {
  std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
}

void AdEvent::Fire() {
  // Walking a copy keeps the loop valid when a handler calls Add or Remove. A handler removed
  // during the round still runs in it, so what it captures must live until Fire returns.
  auto snapshot = handlers_;
  for (auto& [id, handler] : snapshot)
    if (handler) handler();
}

void AdsManager::Awake() {
  if (instance_) return;
  instance_ = eng::Ref<AdsManager>(this);
  if (!node()->parent()) node()->dontDestroyOnLoad = true;
}

void AdsManager::ShowBanner(bool isTop) {
  bannerAtTop_ = isTop;
  Call("showBanner", Json::array({isTop}));
}
void AdsManager::HideBanner() {
  // Cleared at once, whereas ShowBanner leaves the flag alone until BANNER_IMPRESSION arrives.
  bannerShown_ = false;
  Call("hideBanner", Json::array());
}
bool AdsManager::IsAvailableInterstitial() {
  return AsBool(Call("hasInterstitial", Json::array()));
}
bool AdsManager::IsAvailableRewardVideo() {
  return AsBool(Call("hasRewardVideo", Json::array()));
}
void AdsManager::ShowInterstitial(const std::string& scenes) {
  Call("showInterstitial", Json::array({scenes}));
}
void AdsManager::ShowRewardVideo(const std::string& scenes) {
  Call("showRewardVideo", Json::array({scenes}));
}

void AdsManager::Callback(const std::string& text) {
  if (text == "INIT_SUCCEED" || text == "INIT_FAIL") {
    IsAdsInitSucceed = text == "INIT_SUCCEED";
    (IsAdsInitSucceed ? onAdsInitSucceed : onAdsInitFail).Fire();
    return;
  }
  const std::pair<const char*, AdEvent AdsManager::*> events[] = {
      {"BANNER_LOAD_FAIL", &AdsManager::onBannerLoadFail},
      {"BANNER_IMPRESSION", &AdsManager::onBannerImpression},
      {"BANNER_CLICK", &AdsManager::onBannerClick},
      {"INTERSTITIAL_OPEN", &AdsManager::onInterstitialOpen},
      {"INTERSTITIAL_LOADED", &AdsManager::onInterstitialLoaded},
      {"INTERSTITIAL_CLOSE", &AdsManager::onInterstitialClose},
      {"REWARD_OPEN", &AdsManager::onRewardOpen},
      {"REWARD_LOADED", &AdsManager::onRewardLoaded},
      {"REWARD_COMPLETE", &AdsManager::onRewardComplete},
      {"REWARD_CLOSE", &AdsManager::onRewardInterrupt},
  };
  // Set before the event fires, so handlers already read the new state from bannerShown.
  if (text == "BANNER_IMPRESSION") bannerShown_ = true;
  if (text == "BANNER_LOAD_FAIL") bannerShown_ = false;
  for (auto& [name, event] : events)
    if (text == name) return (this->*event).Fire();
  eng::Log("ads: ignored platform text '", text, "'");
}

bool AdsManager::Deliver(const std::string& text) {
  AdsManager* ads = Instance();
  if (ads) ads->Callback(text);
  // True means only that an instance existed; an unknown text also returns true.
  return ads != nullptr;
}

void AdsRoot::ShowBanner(bool isTop) {
  if (auto* ads = AdsManager::Instance()) ads->ShowBanner(isTop);
}
void AdsRoot::HideBanner() {
  if (auto* ads = AdsManager::Instance()) ads->HideBanner();
}
bool AdsRoot::IsAvailableInterstitial() {
  auto* ads = AdsManager::Instance();
  return ads && ads->IsAvailableInterstitial();
}
bool AdsRoot::IsAvailableRewardVideo() {
  auto* ads = AdsManager::Instance();
  return ads && ads->IsAvailableRewardVideo();
}
void AdsRoot::ShowInterstitial() {
  if (auto* ads = AdsManager::Instance()) ads->ShowInterstitial(sceneName);
}
void AdsRoot::ShowRewardVideo() {
  if (auto* ads = AdsManager::Instance()) ads->ShowRewardVideo(sceneName);
}
std::string AdsRoot::GetAppVersion() {
  return CommonUtils::GetVerName();
}

ENG_REGISTER(AdsManager) {}

}  // namespace bb
