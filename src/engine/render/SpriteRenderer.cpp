/*
 * Draws one sprite as a single textured quad placed by its node's transform. WorldCorners is the
 * common source of geometry: Draw turns its corners into vertices and WorldBounds into a box. The
 * material comes from two slots, a shared one and an own copy that wins when present, and drawing
 * looks them up without creating a copy.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/QuadBatch.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

const MaterialPtr& SpriteRenderer::material() {
  // Cloned once and then kept, so later calls return the same copy and edits to it do not reach
  // other renderers.
  if (!own_) own_ = (shared_ ? shared_ : Material::DefaultSprite())->Clone();
  return own_;
}

void SpriteRenderer::SetSharedMaterial(MaterialPtr m) {
  shared_ = std::move(m);
  // Without this the old copy would go on hiding the new shared material in drawMaterial().
  own_.reset();
}

const Material* SpriteRenderer::drawMaterial() const {
  if (own_) return own_.get();
  if (shared_) return shared_.get();
  return Material::DefaultSprite().get();
}

void SpriteRenderer::SwapSprite(const std::string& spriteName) {
  // An empty name clears the sprite, which also makes visible() false.
  sprite = spriteName.empty() ? nullptr : Sprite::Load(world().resources(), spriteName);
}

bool SpriteRenderer::visible() const {
  return isActiveAndEnabled() && sprite != nullptr;
}

// Returns false and leaves out untouched when there is no sprite. Draw pairs texture coordinates
// with the corners by index, so their order must stay the same.
bool SpriteRenderer::WorldCorners(Vec2 (&out)[4]) const {
  if (!sprite) return false;
  Rect b = sprite->localBounds();
  const Mat4& m = node()->localToWorld();
  Vec2 local[4] = {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
  // Each corner is transformed on its own, so rotation and uneven scale are kept.
  for (int i = 0; i < 4; ++i)
    out[i] = m.MultiplyPoint(Vec3(local[i])).xy();
  return true;
}

void SpriteRenderer::Draw(QuadBatch& batch, const Camera&) {
  Vec2 c[4];
  if (!WorldCorners(c)) return;
  Rect uv = sprite->uvRect();
  float u0 = uv.x, u1 = uv.xMax(), vTop = uv.y, vBottom = uv.yMax();
  // Flipping swaps texture coordinates, not corners, so the picture mirrors inside its own
  // rectangle and the bounds stay put even with an off-centre pivot.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  Pixel p = Pixel::From(color);
  // v runs downwards in the texture, so the two bottom corners take vBottom, the larger v when not
  // flipped.
  Vertex v[4] = {{c[0], {u0, vBottom}, p},
                 {c[1], {u1, vBottom}, p},
                 {c[2], {u1, vTop}, p},
                 {c[3], {u0, vTop}, p}};
  batch.DrawQuads(v, 1, sprite->texture.get(), drawMaterial());
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
  Vec2 c[4];
  if (!WorldCorners(c)) return std::nullopt;
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // The box is axis-aligned: a 1 x 1 sprite turned by 45 degrees gives about 1.41 x 1.41.
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

ENG_REGISTER(SpriteRenderer) {
  t.Base<Renderable>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Property<MaterialPtr>(
          "material", [](const SpriteRenderer& s) { return s.sharedMaterial(); },
          [](SpriteRenderer& s, const MaterialPtr& m) { s.SetSharedMaterial(m); })
      .Method("SwapSprite", &SpriteRenderer::SwapSprite);
}

}  // namespace eng
