// Polygon helpers for the physics layer: Box2D only takes convex polygons of at most eight
// vertices, while colliders are authored (or drawn by the player) as arbitrary outlines.
#pragma once

#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

using Polygon2D = std::vector<Vec2>;

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(std::span<const Vec2> outline);

// The convex hull, counter-clockwise, without repeated or collinear points (points closer than
// `weld` count as one). Fewer than three points means the input has no area.
Polygon2D ConvexHull(std::span<const Vec2> points, float weld = 0);

// Splits a simple outline (either winding) into convex counter-clockwise pieces of at most
// maxVertices vertices: ear clipping, then neighbouring triangles merged while the union stays
// convex. Self-intersecting outlines still give pieces that cover roughly the traced area instead
// of failing, because a stroke drawn by the player may cross itself. Repeated and collinear
// points are dropped first; fewer than three distinct points give no pieces.
std::vector<Polygon2D> DecomposeConvex(std::span<const Vec2> outline, int maxVertices = 8);

}  // namespace eng
