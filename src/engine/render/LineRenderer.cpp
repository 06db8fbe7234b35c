/*
 * Turns a list of points into a band of quads, one per segment, and computes the band's bounding
 * box. Draw and WorldBounds both start from WorldPoints, which applies the node's transform when
 * the points are local and drops z, so width is always in world units and is not scaled by the
 * node.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/QuadBatch.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

std::vector<Vec2> WorldPoints(const LineRenderer& l) {
  std::vector<Vec2> out;
  out.reserve(l.points.size());
  for (auto& p : l.points)
    out.push_back(l.useWorldSpace ? p.xy() : l.node()->TransformPoint(p).xy());
  return out;
}

}  // namespace

void LineRenderer::Draw(QuadBatch& batch, const Camera&) {
  auto pts = WorldPoints(*this);
  if (pts.size() < 2 || width <= 0) return;
  // One quad per segment, with the joints mitred from the neighbouring segments' normals so the
  // band keeps its width around corners.
  auto normalAt = [&](size_t i) {
    Vec2 a = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : Vec2{};
    Vec2 b = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : Vec2{};
    Vec2 d = (a + b).Normalized();
    // The directions cancel when the line folds straight back, so the incoming one is used.
    if (d.SqrLength() == 0) d = a.SqrLength() > 0 ? a : b;
    Vec2 n{-d.y, d.x};
    Vec2 na = a.SqrLength() > 0 ? Vec2{-a.y, a.x} : n;
    // For width 0.1 and a right-angle corner, the cosine is 0.707 and the offset 0.0707, which
    // keeps each side 0.05 from its segment. The floor of 0.25 caps the offset of sharp corners at
    // twice the width.
    float cosHalf = std::max(0.25f, Vec2::Dot(n, na));
    return n * (width * 0.5f / cosHalf);
  };
  Pixel c = Pixel::From(color);
  const Material* m = material ? material.get() : Material::DefaultSprite().get();
  Vec2 prevN = normalAt(0);
  for (size_t i = 1; i < pts.size(); ++i) {
    Vec2 n = normalAt(i);
    Vertex v[4] = {{pts[i - 1] - prevN, {0, 1}, c},
                   {pts[i] - n, {1, 1}, c},
                   {pts[i] + n, {1, 0}, c},
                   {pts[i - 1] + prevN, {0, 0}, c}};
    batch.DrawQuads(v, 1, nullptr, m);
    // Reusing the same offset makes neighbouring quads share both corners, leaving no gap at the
    // joint.
    prevN = n;
  }
}

std::optional<Rect> LineRenderer::WorldBounds() const {
  auto pts = WorldPoints(*this);
  if (pts.empty()) return std::nullopt;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Half the width is added on each side: points (0,0) and (2,1) with width 0.1 give a box from
  // -0.05, -0.05 sized 2.1 by 1.1.
  float h = width / 2;
  return Rect{x0 - h, y0 - h, x1 - x0 + width, y1 - y0 + width};
}

ENG_REGISTER(LineRenderer) {
  t.Base<Renderable>()
      .Field("points", &LineRenderer::points)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("material", &LineRenderer::material);
}

}  // namespace eng
