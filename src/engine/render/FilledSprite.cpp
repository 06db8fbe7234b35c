/*
 * Draws a sprite as a radial fill that starts at the top and sweeps round its centre. An empty
 * fill draws nothing and a full one uses the plain sprite path; anything between becomes a
 * triangle fan sent to the batch.
 */
#include "engine/render/FilledSprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/QuadBatch.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void FilledSprite::Draw(QuadBatch& batch, const Camera& camera) {
  float f = Clamp01(fillAmount);
  if (!sprite || f <= 0) return;
  if (f >= 1) return SpriteRenderer::Draw(batch, camera);
  // A fan from the centre over the swept angle, through every corner it passes, so the texture
  // is cut along a ray and not squeezed.
  Rect b = sprite->localBounds(), uv = sprite->uvRect();
  const float start = 90, dir = fillClockwise ? -1.0f : 1.0f, sweep = 360 * f;
  float corner = std::atan2(b.h, b.w) * kRad2Deg;
  std::vector<float> stops{0, sweep};
  for (float ca : {corner, 180 - corner, -180 + corner, -corner}) {
    // Turns the corner's angle into its distance along the sweep; adding 720 keeps fmod's input
    // positive. On a square filled a quarter clockwise, the corner at 45 gives 45 and is kept,
    // while the one at 135 gives 315, beyond the sweep of 90.
    float d = std::fmod((ca - start) * dir + 720.0f, 360.0f);
    if (d > 0 && d < sweep) stops.push_back(d);
  }
  // Neighbouring stops form triangles, so they must be in sweep order.
  std::sort(stops.begin(), stops.end());
  const Mat4& m = node()->localToWorld();
  Pixel p = Pixel::From(color);
  auto vertex = [&](Vec2 local) {
    float u = (local.x - b.x) / b.w, v = (local.y - b.y) / b.h;
    // Flipping mirrors only the texture; the swept area stays put.
    if (flipX) u = 1 - u;
    if (flipY) v = 1 - v;
    return Vertex{m.MultiplyPoint(Vec3(local)).xy(), {uv.x + u * uv.w, uv.y + (1 - v) * uv.h}, p};
  };
  std::vector<Vertex> verts{vertex(b.Center())};
  for (float d : stops)
    verts.push_back(vertex(RectEdgePoint(b, start + dir * d)));
  std::vector<uint16_t> idx;
  for (size_t k = 1; k + 1 < verts.size(); ++k)
    idx.insert(idx.end(), {0, static_cast<uint16_t>(k), static_cast<uint16_t>(k + 1)});
  batch.DrawMesh(verts.data(), static_cast<int>(verts.size()), idx.data(),
                 static_cast<int>(idx.size()), sprite->texture.get(), drawMaterial());
}

ENG_REGISTER(FilledSprite) {
  t.Base<SpriteRenderer>()
      .Field("fillAmount", &FilledSprite::fillAmount)
      .Field("fillClockwise", &FilledSprite::fillClockwise);
}

}  // namespace eng
