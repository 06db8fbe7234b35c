/*
 * Holds the collider fields, validates them into an outline and keeps the Physics system informed
 * of changes. Setters for outline fields go through ShapeChanged, which marks the cached outline
 * stale and asks Physics for a rebuild; shape() then calls the subclass's BuildShape on the next
 * request. Enabling attaches the collider and disabling detaches it, and the queries answer false
 * or an empty list while physics_ is null. The registrations at the end route property writes
 * through the same setters.
 */
#include "engine/physics/Collider2D.h"

#include "engine/base/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// Incremented before use, so the first collider gets order 1 and later ones always rank higher.
uint64_t gColliderOrder = 0;
}  // namespace

// ---- Collider2D -------------------------------------------------------------------------------

Collider2D::Collider2D() : order_(++gColliderOrder) {}

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still attached, which would leave Physics with a dangling
  // pointer.
  if (physics_) physics_->Detach(this);
}

void Collider2D::OnEnable() {
  if (Physics* p = world().system<Physics>()) p->Attach(this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->Detach(this);
}

void Collider2D::OnDestroy() {
  // The system is looked up through the world, not physics_, so this also works when the collider
  // is not attached.
  if (Physics* p = world().system<Physics>()) p->ContactsEnded(this);
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // The outline does not depend on this flag, so the fixtures are rebuilt without marking the
  // shape dirty.
  if (physics_) physics_->Rebuild(this);
}

void Collider2D::SetOffset(Vec2 offset) {
  // A non-finite offset is stored as given; shape() rejects it later and leaves the outline empty.
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  // Unlike the offset, a bad value is refused here and the old friction stays.
  if (!std::isfinite(friction) || friction < 0) {
    LogWarning(typeName(), ": friction must be a number of at least 0");
    return;
  }
  friction_ = friction;
  if (physics_) physics_->Rebuild(this);
}

void Collider2D::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness) || bounciness < 0) {
    LogWarning(typeName(), ": bounciness must be a number of at least 0");
    return;
  }
  bounciness_ = bounciness;
  if (physics_) physics_->Rebuild(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!physics_ || !node()) return nullptr;
  // Takes the first body on the node that is in the physics world and passes over the others.
  for (auto* rb : node()->GetComponents<Rigidbody2D>())
    if (rb->inWorld()) return rb;
  return nullptr;
}

void Collider2D::ShapeChanged() {
  // The flags are set before the rebuild so that a shape() call during it sees the new fields.
  // Clearing warned_ lets the new set of fields log its own warning.
  shapeDirty_ = true;
  warned_ = false;
  if (physics_) physics_->Rebuild(this);
}

const ColliderShape& Collider2D::shape() const {
  if (!shapeDirty_) return shape_;
  // Cleared before validation, so rejected fields are not checked again on each call, only after
  // the next ShapeChanged.
  shapeDirty_ = false;
  shape_ = {};
  std::string error = Finite(offset_) ? BuildShape(shape_) : "offset is not a number";
  if (!error.empty()) {
    // BuildShape may have added pieces before it failed, for example a good path 0 ahead of a bad
    // path 1, so the partial outline is thrown away.
    shape_ = {};
    if (!warned_) {
      std::string where = node() ? " on '" + node()->Path() + "'" : "";
      LogWarning(typeName(), where, ": ", error, "; the collider stays empty");
    }
    warned_ = true;
  }
  return shape_;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return physics_ && other && physics_->IsTouching(*this, *other);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!physics_) return false;
  // The largest capacity and an open filter keep other colliders at this point from crowding this
  // one out of the result.
  for (Collider2D* hit : physics_->OverlapPoint(worldPoint, INT32_MAX, QueryFilter::Everything()))
    if (hit == this) return true;
  return false;
}

std::vector<Collider2D*> Collider2D::Overlap(int capacity, const QueryFilter& filter) const {
  return physics_ ? physics_->OverlapCollider(*this, capacity, filter) : std::vector<Collider2D*>{};
}

// ---- shapes -----------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

std::string BoxCollider2D::BuildShape(ColliderShape& out) const {
  // This check comes first because a NaN size would pass the comparison with zero below.
  if (!Finite(size_)) return "size is not a number";
  if (size_.x <= 0 || size_.y <= 0) return "size must be greater than zero";
  Vec2 h = size_ * 0.5f, o = offset();
  // Corners run counter-clockwise, as ColliderShape requires. Size (2, 1) with offset (1, 0) gives
  // (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
  out.polygons.push_back(
      {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}});
  return "";
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::string CircleCollider2D::BuildShape(ColliderShape& out) const {
  if (!std::isfinite(radius_)) return "radius is not a number";
  if (radius_ <= 0) return "radius must be greater than zero";
  out.circles.push_back({offset(), radius_});
  return "";
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vec2>> paths) {
  paths_ = std::move(paths);
  ShapeChanged();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) {
    LogWarning("PolygonCollider2D: path index ", index, " is negative");
    return;
  }
  // Setting index 2 when there is one path leaves path 1 empty. BuildShape rejects an empty path,
  // so the collider has no outline until that gap is filled.
  if (index >= pathCount()) paths_.resize(index + 1);
  paths_[index] = std::move(points);
  ShapeChanged();
}

std::string PolygonCollider2D::BuildShape(ColliderShape& out) const {
  // One bad path rejects the whole collider, while having no paths at all is valid and gives an
  // empty outline without a warning. Pieces of all paths are simply added together, so a path
  // inside another cuts no hole.
  for (size_t i = 0; i < paths_.size(); ++i) {
    const auto& path = paths_[i];
    std::string which = "path " + std::to_string(i);
    if (path.size() < 3) return which + " has fewer than three points";
    std::vector<Vec2> moved;
    moved.reserve(path.size());
    for (Vec2 p : path) {
      if (!Finite(p)) return which + " has a point that is not a number";
      // The offset is applied before the split, so the resulting pieces need no further shift.
      moved.push_back(p + offset());
    }
    auto pieces = DecomposeConvex(moved);
    if (pieces.empty()) return which + " encloses no area";
    for (auto& piece : pieces)
      out.polygons.push_back(std::move(piece));
  }
  return "";
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

std::string EdgeCollider2D::BuildShape(ColliderShape& out) const {
  if (points_.size() < 2) return "needs at least two points";
  for (Vec2 p : points_)
    if (!Finite(p)) return "has a point that is not a number";
  // Repeated neighbours are skipped to avoid segments of zero length: (0, 0), (0, 0), (1, 0)
  // yields one segment. The last point is not joined to the first.
  for (size_t i = 1; i < points_.size(); ++i)
    if (points_[i] != points_[i - 1])
      out.segments.push_back({points_[i - 1] + offset(), points_[i] + offset()});
  // Reached when all points coincide.
  if (out.segments.empty()) return "has no length";
  return "";
}

// ---- registration -----------------------------------------------------------------------------

ENG_REGISTER(Collider2D) {
  // Writing through the setters gives loaded values the same checks and rebuilds as calls from
  // code.
  t.Property<bool>(
       "isTrigger", [](const Collider2D& c) { return c.isTrigger(); },
       [](Collider2D& c, const bool& v) { c.SetTrigger(v); })
      .Property<Vec2>(
          "offset", [](const Collider2D& c) { return c.offset(); },
          [](Collider2D& c, const Vec2& v) { c.SetOffset(v); })
      .Property<float>(
          "friction", [](const Collider2D& c) { return c.friction(); },
          [](Collider2D& c, const float& v) { c.SetFriction(v); })
      .Property<float>(
          "bounciness", [](const Collider2D& c) { return c.bounciness(); },
          [](Collider2D& c, const float& v) { c.SetBounciness(v); });
}

ENG_REGISTER(BoxCollider2D) {
  t.Base<Collider2D>().Property<Vec2>(
      "size", [](const BoxCollider2D& c) { return c.size(); },
      [](BoxCollider2D& c, const Vec2& v) { c.SetSize(v); });
}

ENG_REGISTER(CircleCollider2D) {
  t.Base<Collider2D>().Property<float>(
      "radius", [](const CircleCollider2D& c) { return c.radius(); },
      [](CircleCollider2D& c, const float& v) { c.SetRadius(v); });
}

ENG_REGISTER(PolygonCollider2D) {
  // A write replaces the whole list of paths; SetPaths receives its own copy of the value.
  t.Base<Collider2D>().Property<std::vector<std::vector<Vec2>>>(
      "paths", [](const PolygonCollider2D& c) { return c.paths(); },
      [](PolygonCollider2D& c, const std::vector<std::vector<Vec2>>& v) { c.SetPaths(v); });
}

ENG_REGISTER(EdgeCollider2D) {
  t.Base<Collider2D>().Property<std::vector<Vec2>>(
      "points", [](const EdgeCollider2D& c) { return c.points(); },
      [](EdgeCollider2D& c, const std::vector<Vec2>& v) { c.SetPoints(v); });
}

}  // namespace eng
