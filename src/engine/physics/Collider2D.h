// 2D colliders: the outline a node takes up in the physics world. A collider follows its node's
// world transform (position, rotation about z, and scale) at every fixed step and at every query.
// It moves with the Rigidbody2D on its own node, or, without one, is a static collider of its
// node. The physics layer is the node's `layer`. Lengths are in world units, angles in degrees.
//
// Fields (prefab keys): all colliders "isTrigger", "offset", "friction", "bounciness" (and the
// component's "enabled"); BoxCollider2D "size"; CircleCollider2D "radius"; PolygonCollider2D
// "paths"; EdgeCollider2D "points".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace eng {

class Physics;
class Rigidbody2D;
struct QueryFilter;

// A collider's outline in its node's local space, before the node's transform.
struct ColliderShape {
  struct Circle {
    Vec2 center;
    float radius = 0;
  };
  struct Segment {
    Vec2 a, b;
  };
  std::vector<std::vector<Vec2>> polygons;  // convex, counter-clockwise, at most 8 vertices
  std::vector<Circle> circles;
  std::vector<Segment> segments;
  bool empty() const { return polygons.empty() && circles.empty() && segments.empty(); }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // Surface response for solid contacts (friction 0.4 and no bounce by default).
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // The outline after validation; empty when the fields were rejected.
  const ColliderShape& shape() const;
  // True while the collider is in the physics world with a non-empty outline.
  bool inWorld() const { return !fixtures_.empty(); }
  // Creation order; later colliders rank above earlier ones when nothing else decides.
  uint64_t order() const { return order_; }

  // ---- queries (all answer "nothing" in a world without a Physics system) ------------------
  bool IsTouching(const Collider2D* other) const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // Colliders overlapping this one, in creation order, at most `capacity` of them.
  std::vector<Collider2D*> Overlap(int capacity, const QueryFilter& filter) const;

 protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Fills the outline from the fields; returns a description of bad input, or "" when valid.
  virtual std::string BuildShape(ColliderShape& out) const = 0;
  // Call after changing a field the outline depends on.
  void ShapeChanged();
  static bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

 private:
  friend class Physics;
  friend class ContactTracker;

  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
  uint64_t order_;

  // The outline is rebuilt only when a field changes; the fixtures when the node's scale or
  // skew changes, or the body changes.
  mutable ColliderShape shape_;
  mutable bool shapeDirty_ = true;
  mutable bool warned_ = false;  // one warning per rejected set of fields

  // Owned by the Physics system while attached.
  Physics* physics_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  b2Body* body_ = nullptr;     // ownBody_ or the Rigidbody2D's body
  std::vector<b2Fixture*> fixtures_;
  float shapeMatrix_[4] = {0, 0, 0, 0};  // node scale/skew the fixtures were built with
  uint64_t syncedVersion_ = 0;
  bool poseWarned_ = false;
  bool movedPending_ = false;                 // needs the overlap pass for non-solver pairs
  int index_ = -1;                            // in the system's collider list
  std::vector<Collider2D*> overlapPartners_;  // pairs touching by our own overlap pass
};

// An axis-aligned box in the node's space.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  std::string BuildShape(ColliderShape& out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::string BuildShape(ColliderShape& out) const override;

 private:
  float radius_ = 0.5f;
};

// One or more closed outlines, each of any shape; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
  void SetPaths(std::vector<std::vector<Vec2>> paths);
  int pathCount() const { return static_cast<int>(paths_.size()); }
  // Replaces path `index`, adding empty paths up to it.
  void SetPath(int index, std::vector<Vec2> points);

 protected:
  std::string BuildShape(ColliderShape& out) const override;

 private:
  std::vector<std::vector<Vec2>> paths_;
};

// An open chain of line segments, solid from both sides; it has no area, so points never hit it.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  std::string BuildShape(ColliderShape& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
