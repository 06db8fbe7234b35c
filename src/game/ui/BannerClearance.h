// Keeps a bottom-anchored UI node clear of the ad banner: while the ads facade reports a banner
// on screen at the bottom, the node rests `bannerHeight` higher. The rise is made by the pivot,
// so the node's anchored position keeps its meaning for whatever moves it (the bottom bar slides
// between 0 and -480).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace bb {

class BannerClearance : public eng::Component {
 public:
  float bannerHeight = 160;  // canvas units the banner takes at the bottom edge

  // Whether the node is raised now.
  bool raised() const { return raised_; }
  // Whether the ads facade reports a banner on screen at the bottom edge.
  static bool BannerAtBottom();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Vec2 restingPivot_{0.5f, 0.5f};
  bool raised_ = false;
};

}  // namespace bb
