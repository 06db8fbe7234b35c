/*
 * Finds the locked variants, builds the icons of a variant row and runs one reward video request
 * at a time. An icon carries its index as its node name, which VariantIndex turns back into a
 * number. A request is pending from Start until Release, which the completion, an interruption or
 * Cancel leads to.
 */
#include "game/makeup/screens/RewardVideoRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameLog.h"
#include "game/common/GameRoot.h"
#include "game/platform/Analytics.h"
#include "game/platform/AnalyticsEvents.h"
#include "game/services/AudioManager.h"

namespace bb {

namespace {
std::string Lower(std::string s) {
  // The character goes through unsigned char because tolower is undefined for negative values
  // other than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

std::vector<int> LockedVariants(const VariantOwner& owner, const std::string& unlockName) {
  if (GameRoot::config().showReward != 1) return {};
  auto found = owner.unlockTable.find(unlockName);
  return found == owner.unlockTable.end() ? std::vector<int>{} : found->second;
}

std::shared_ptr<eng::Texture> VariantIcon(eng::World& world, const std::string& character,
                                          const std::string& toolName, int i) {
  // Tool "Lipstick" with index 2 gives a name ending in "/lipstick2".
  std::string name = "CharacterIcon/" + character + "/" + Lower(toolName) + std::to_string(i);
  eng::Sprite::RegisterLoaders(world.resources());
  auto texture = world.resources().Load<eng::Texture>(name);
  if (!texture) GameLog::LogWarning("icon picture '" + name + "' is missing");
  return texture;
}

bool VariantIndex(const std::string& iconName, int& index) {
  const char* last = iconName.data() + iconName.size();
  // The whole name has to be a number: "12" passes, while "3a" stops at the letter and an empty
  // name has no digits. After a false result index is not to be used, as "3a" has already set it
  // to 3.
  auto [end, ec] = std::from_chars(iconName.data(), last, index);
  if (ec == std::errc() && end == last) return true;
  GameLog::LogWarning("icon name '" + iconName + "' is not a variant number");
  return false;
}

VariantIconNodes AddVariantIcon(eng::World& world, eng::Node* iconTemplate, eng::Node* content,
                                const std::string& character, const std::string& toolName,
                                int index, const std::vector<int>& locked) {
  VariantIconNodes v;
  auto picture = VariantIcon(world, character, toolName, index);
  v.icon = eng::Clone(iconTemplate, content);
  if (!v.icon) return v;
  v.icon->SetName(std::to_string(index));
  // Activated explicitly, so the template itself can stay inactive.
  v.icon->SetActive(true);
  v.face = v.icon->Find("RawImage");
  if (!v.face) return v;
  if (auto* raw = v.face->GetComponent<eng::RawImage>()) raw->SetTexture(picture);
  v.lock = v.icon->Find("LockIcon");
  if (v.lock) v.lock->SetActive(std::find(locked.begin(), locked.end(), index) != locked.end());
  return v;
}

bool RewardVideoRequest::Start(std::function<void()> onComplete) {
  // Checked before Cancel, so a refused start leaves a request that is already pending untouched.
  if (!AdsRoot::IsAvailableRewardVideo() || !AdsManager::Instance()) return false;
  // Has to come before the music is turned off, since dropping an old request turns it on.
  Cancel();
  ads_ = eng::Ref<AdsManager>(AdsManager::Instance());
  AudioManager::EnableMusic(false);
  // The handlers hold only a weak token: a request destroyed meanwhile is never called back.
  std::weak_ptr<int> alive = token_;
  completeId_ = ads_->onRewardComplete.Add([this, alive, done = std::move(onComplete)] {
    if (alive.expired() || !pending()) return;
    // Released before done runs, so the callback finds the music on and no request pending.
    Release();
    LogWatched();
    if (done) done();
  });
  interruptId_ = ads_->onRewardInterrupt.Add([this, alive] {
    if (!alive.expired()) Cancel();
  });
  // Shown only after both handlers are in place, so neither outcome can be missed.
  AdsRoot::ShowRewardVideo();
  LogRequested();
  return true;
}

void RewardVideoRequest::Cancel() {
  // Without this check, destroying an idle request would turn the music on.
  if (!pending()) return;
  Release();
}

void RewardVideoRequest::LogRequested() {
  AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenRewardTriggered);
  Analytics::SetThinkTrackEvent("ad_triger2", eng::Json::object());
}

// Called only on completion, so an interrupted video is reported as requested but not as watched.
void RewardVideoRequest::LogWatched() {
  AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenRewardShown);
  Analytics::SetThinkTrackEvent("ad_show2", eng::Json::object());
}

void RewardVideoRequest::Release() {
  AudioManager::EnableMusic(true);
  // The manager may be gone by now; the ids are cleared either way, which makes pending() false.
  if (ads_) {
    ads_->onRewardComplete.Remove(completeId_);
    ads_->onRewardInterrupt.Remove(interruptId_);
  }
  completeId_ = interruptId_ = 0;
  ads_.reset();
}

}  // namespace bb
