/*
 * Raises a UI node while a banner shows at the bottom edge, comparing the ads state with the last
 * applied one in each late update and touching the pivot only when they differ.
 */
#include "game/ui/BannerClearance.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/AdsManager.h"

namespace bb {

ENG_REGISTER(BannerClearance) {
  t.Field("bannerHeight", &BannerClearance::bannerHeight);
}

void BannerClearance::Awake() {
  if (auto* rect = eng::RectTransform::Of(node())) restingPivot_ = rect->pivot;
}

bool BannerClearance::BannerAtBottom() {
  AdsManager* ads = AdsManager::Instance();
  return ads && ads->bannerShown() && !ads->bannerAtTop();
}

void BannerClearance::LateUpdate() {
  auto* rect = eng::RectTransform::Of(node());
  if (!rect) return;
  bool raise = BannerAtBottom();
  if (raise == raised_) return;
  raised_ = raise;
  float height = rect->rect().h;
  // Starting from the saved pivot keeps raises from adding up: at height 320 a resting 0.5 becomes
  // 0.5 - 160 / 320 = 0.
  eng::Vec2 pivot = restingPivot_;
  // A pivot below the rectangle by the banner's height puts the rectangle that much higher.
  if (raise && height > 0) pivot.y -= bannerHeight / height;
  rect->pivot = pivot;
}

}  // namespace bb
