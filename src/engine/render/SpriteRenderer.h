// Draws a sprite at its node's transform, tinted by color, in a sorting layer. Its material is the
// shared one until material() is asked for: that call gives this renderer its own copy once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SpriteSwap.h"

namespace eng {

class SpriteRenderer : public Renderable, public SpriteSwapTarget {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;

  // This renderer's own material (copied from the shared one on the first call).
  const MaterialPtr& material();
  // The shared material, unchanged by material() calls on any renderer.
  const MaterialPtr& sharedMaterial() const { return shared_; }
  // Replaces the shared material (and drops an own copy).
  void SetSharedMaterial(MaterialPtr m);
  // Gives this renderer a material of its own (the paint canvas hands over its copy this way).
  void SetMaterial(MaterialPtr m) { own_ = std::move(m); }
  // The material used for drawing (own copy if made, else shared, else the default sprite).
  const Material* drawMaterial() const;

  void SwapSprite(const std::string& spriteName) override;
  void Draw(QuadBatch& batch, const Camera& camera) override;
  std::optional<Rect> WorldBounds() const override;
  bool visible() const override;
  // The four corners of the sprite in world units (bottom-left, bottom-right, top-right, top-left).
  bool WorldCorners(Vec2 (&out)[4]) const;

 private:
  friend struct SpriteRendererFields;
  MaterialPtr shared_;
  MaterialPtr own_;
};

}  // namespace eng
