// A strip of points drawn as a band of constant width (world units) and one colour. Points are in
// world space, or in the node's local space when useWorldSpace is false.
#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace eng {

class LineRenderer : public Renderable {
 public:
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color = Color::White();
  bool useWorldSpace = true;
  MaterialPtr material;  // nullptr = default sprite material, untextured

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
  void AddPosition(Vec3 p) { points.push_back(p); }

  void Draw(QuadBatch& batch, const Camera& camera) override;
  std::optional<Rect> WorldBounds() const override;
};

}  // namespace eng
