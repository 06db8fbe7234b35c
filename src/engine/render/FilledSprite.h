// A sprite drawn in the world only up to a share of a full turn: a radial fill from the top,
// clockwise, the way a progress ring fills. fillAmount 0 draws nothing, 1 the whole sprite. The
// sprite, tint and material are a SpriteRenderer's; the scene dump adds "fillAmount".
#pragma once

#include "engine/render/SpriteRenderer.h"

namespace eng {

class FilledSprite : public SpriteRenderer {
 public:
  float fillAmount = 1;  // 0..1 of a full turn
  bool fillClockwise = true;

  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  void Draw(QuadBatch& batch, const Camera& camera) override;
  bool visible() const override { return SpriteRenderer::visible() && fillAmount > 0; }
};

}  // namespace eng
