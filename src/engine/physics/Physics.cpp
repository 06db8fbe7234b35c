/*
 * Ties the nodes of a world to a Box2D world. A fixed step copies changed node transforms into the
 * bodies, runs the solver, writes the resulting poses back to the nodes, tests the pairs the
 * solver does not make, and then lets the contact tracker call the handlers; each stage relies on
 * the one before it. A collider puts its fixtures on the body of a Rigidbody2D on its node, or
 * else on a static body of its own. Transform version numbers let the copying skip what has not
 * moved, and the list of moved colliders limits the overlap tests. The shape queries do the same
 * copying first, so they see moves made since the last step.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Smallest pieces handed to Box2D, in world units: below these its hull and mass code assert.
constexpr float kMinPolygonArea = 1e-5f;
constexpr float kMinRadius = 1e-5f;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// A node's world transform split the way Box2D needs it: a rigid pose for the body, and what is
// left (scale and skew, column-major 2×2) baked into the fixtures.
struct Pose {
  b2Vec2 p;
  float angle = 0;
  float shape[4] = {1, 0, 0, 1};
  bool valid = false;
};

// Scale (2, 3) turned by 90° has the axes (0, 2) and (-3, 0): the angle comes out as 90° and the
// shape as {2, 0, 0, 3}. A mirrored x axis, scale (-1, 1), becomes a half turn with a shape of
// about {1, 0, 0, -1}, so the flip ends up in the fixtures.
Pose PoseOf(const Node& n) {
  const float* m = n.localToWorld().m;
  Pose pose;
  float ax = m[0], ay = m[1], bx = m[4], by = m[5];
  pose.p.Set(m[12], m[13]);
  if (ay == 0 && bx == 0 && ax >= 0) {  // unrotated, the common case: no trigonometry
    pose.shape[0] = ax;
    pose.shape[3] = by;
  } else {
    // The x axis gives the rotation; a node squashed to zero width still has its y axis.
    pose.angle = (ax != 0 || ay != 0) ? std::atan2(ay, ax) : std::atan2(-bx, by);
    float c = std::cos(pose.angle), s = std::sin(pose.angle);
    pose.shape[0] = c * ax + s * ay;
    pose.shape[1] = -s * ax + c * ay;
    pose.shape[2] = c * bx + s * by;
    pose.shape[3] = -s * bx + c * by;
  }
  // One NaN or infinity anywhere makes the pose invalid, and callers then leave the Box2D body
  // alone.
  pose.valid = std::isfinite(pose.angle) && pose.p.IsValid();
  for (float v : pose.shape)
    pose.valid = pose.valid && std::isfinite(v);
  return pose;
}

// The tolerance grows with the value: about 2e-5 at scale 1 and 1e-3 at scale 100. Rounding from
// the sine and cosine in PoseOf differs from angle to angle, and an exact comparison would rebuild
// fixtures, and so end contacts, on plain rotation.
bool SameShape(const float a[4], const float b[4]) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(a[i] - b[i]) > 1e-5f * (1 + std::fabs(a[i]))) return false;
  return true;
}

Vec2 Apply(const float s[4], Vec2 v) {
  return {s[0] * v.x + s[2] * v.y, s[1] * v.x + s[3] * v.y};
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Box2D asserts on polygons it cannot hull; this keeps only pieces it accepts as they are.
bool AcceptablePolygon(const Polygon2D& hull) {
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return false;
  // Compares vertices that are not neighbours too, because Box2D merges vertices that nearly
  // coincide and needs at least three left. SignedArea2 gives twice the area, hence the doubled
  // limit below.
  for (size_t i = 0; i < hull.size(); ++i)
    for (size_t j = i + 1; j < hull.size(); ++j)
      if (Vec2::Distance(hull[i], hull[j]) < b2_linearSlop) return false;
  return SignedArea2(hull) > 2 * kMinPolygonArea;
}

bool IsDynamic(const b2Body* b) {
  return b->GetType() == b2_dynamicBody;
}

// Appends one entry per fixture found, so a collider with several fixtures can appear repeatedly
// until SortUnique runs. Colliders on the same node as self are left out. Returning true keeps the
// query going.
class CollectFixtures : public b2QueryCallback {
 public:
  CollectFixtures(const Collider2D* self, std::vector<Collider2D*>& out) : self_(self), out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (c && c != self_ && (!self_ || c->node() != self_->node())) out_.push_back(c);
    return true;
  }

 private:
  const Collider2D* self_;
  std::vector<Collider2D*>& out_;
};

class CollectPoint : public b2QueryCallback {
 public:
  CollectPoint(b2Vec2 p, std::vector<Collider2D*>& out) : p_(p), out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    // The box query finds candidates and this is the exact test. Box2D edges have no inside, so
    // colliders made of segments are not found by a point.
    if (f->TestPoint(p_)) out_.push_back(ColliderOf(f));
    return true;
  }

 private:
  b2Vec2 p_;
  std::vector<Collider2D*>& out_;
};

void CollectComponents(Node* n, std::vector<Rigidbody2D*>& bodies,
                       std::vector<Collider2D*>& colliders) {
  for (auto* rb : n->GetComponents<Rigidbody2D>())
    if (rb->isActiveAndEnabled()) bodies.push_back(rb);
  for (auto* c : n->GetComponents<Collider2D>())
    if (c->isActiveAndEnabled()) colliders.push_back(c);
  for (Node* child : n->children())
    CollectComponents(child, bodies, colliders);
}

}  // namespace

template <class T>
void Physics::SwapRemove(std::vector<T*>& list, T* item) {
  // The last item fills the gap, so removal takes constant time but changes the order: removing A
  // from [A, B, C] leaves [C, B]. An item that is not at its index is ignored. Its own index is
  // cleared last, because it may itself be the last item.
  int i = item->index_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
  list[i] = list.back();
  list[i]->index_ = i;
  list.pop_back();
  item->index_ = -1;
}

bool QueryFilter::Accepts(const Collider2D& c) const {
  if (!includeTriggers && c.isTrigger()) return false;
  unsigned layer = static_cast<unsigned>(c.node()->layer);
  // The cast turns a negative layer into a huge number, so it lands here as well. Such layers have
  // no bit in the mask, and shifting by 32 or more would be undefined.
  if (layer > 31) return layerMask == kAllLayers;
  return (layerMask >> layer) & 1u;
}

// ---- lifetime -------------------------------------------------------------------------------

Physics::Physics(World& world)
    : world_(&world),
      worldAlive_(world.hiddenRoot()),
      contacts_(std::make_unique<ContactTracker>()),
      b2_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  b2_->SetContactListener(contacts_.get());
  // A sleeping body is skipped by Box2D's contact updates, so a collider moved onto it by its
  // transform would go unnoticed; the game has few dynamic bodies, so none sleep.
  b2_->SetAllowSleeping(false);
  if (world.system<Physics>())
    LogWarning("Physics: a second physics system replaces the first one of this world");
  world.AddSystem(this);
  world.pointerRaycast = [this](Vec2 p) { return PointerRaycast(p); };
  AdoptExisting();
}

Physics::~Physics() {
  // Everything goes at once, without contact reports: the world below is going away.
  b2_->SetContactListener(nullptr);
  // The components outlive this object, while the Box2D bodies and fixtures go with b2_. Their
  // pointers are dropped here, and a null physics_ makes a later Attach to another system
  // possible.
  for (Collider2D* c : colliders_) {
    c->physics_ = nullptr;
    c->ownBody_ = c->body_ = nullptr;
    c->fixtures_.clear();
    c->overlapPartners_.clear();
    c->movedPending_ = false;
    c->index_ = -1;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
    rb->index_ = -1;
  }
  // The world may have gone first; then there is nothing to unregister from.
  if (worldAlive_) {
    world_->RemoveSystem(this);
    world_->pointerRaycast = nullptr;
  }
}

void Physics::AdoptExisting() {
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  for (Node* n : world_->TopLevelNodes())
    CollectComponents(n, bodies, colliders);
  // Bodies go first, so that a collider finds its Rigidbody2D ready and does not get a static body
  // that would be thrown away at once.
  for (auto* rb : bodies)
    Attach(rb);
  for (auto* c : colliders)
    Attach(c);
}

Vec2 Physics::gravity() const {
  b2Vec2 g = b2_->GetGravity();
  return {g.x, g.y};
}

void Physics::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    LogWarning("Physics: gravity is not a number; keeping the old value");
    return;
  }
  b2_->SetGravity(ToB2(gravity));
}

int Physics::touchingPairCount() const {
  return contacts_->touchingPairs();
}

// ---- colliders ------------------------------------------------------------------------------

void Physics::Attach(Collider2D* c) {
  if (c->physics_) return;
  c->physics_ = this;
  c->index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  CreateFixtures(c);
}

void Physics::Detach(Collider2D* c) {
  if (c->physics_ != this) return;
  // Needs body_ and ownBody_ still set, so it comes before they are cleared.
  DestroyFixtures(c);
  if (c->ownBody_) b2_->DestroyBody(c->ownBody_);
  c->ownBody_ = c->body_ = nullptr;
  SwapRemove(colliders_, c);
  // moved_ holds plain pointers, so a collider that leaves must not stay in it until the next
  // pass.
  if (c->movedPending_) std::erase(moved_, c);
  c->movedPending_ = false;
  c->physics_ = nullptr;
}

// Ends the solver contacts of c, and the next step makes them anew. If that happens before the
// next dispatch, a pair that still touches is reported as a stay.
void Physics::Rebuild(Collider2D* c) {
  if (c->physics_ != this) return;
  DestroyFixtures(c);
  CreateFixtures(c);
}

void Physics::ContactsEnded(Collider2D* dying) {
  // Detaching only records the ends. It comes first so that the handlers run by Flush find the
  // collider already out of the queries.
  Detach(dying);
  contacts_->Flush(dying);
}

// The body starts at the origin without user data; CreateFixtures moves it to the node's pose.
b2Body* Physics::CreateStaticBody(const Node&) {
  b2BodyDef def;
  def.type = b2_staticBody;
  return b2_->CreateBody(&def);
}

void Physics::DestroyFixtures(Collider2D* c) {
  for (b2Fixture* f : c->fixtures_)
    c->body_->DestroyFixture(f);  // reports the ends
  c->fixtures_.clear();
  contacts_->ClearOverlaps(c);
  // Found through the body, not the node: this also runs while a node is being torn down.
  if (c->body_ && c->body_ != c->ownBody_)
    reinterpret_cast<Rigidbody2D*>(c->body_->GetUserData().pointer)->ApplyMass();
}

void Physics::CreateFixtures(Collider2D* c) {
  Node& n = *c->node();
  Rigidbody2D* rb = nullptr;
  for (auto* r : n.GetComponents<Rigidbody2D>())
    if (r->physics_ == this && r->body_) {
      rb = r;
      break;
    }
  // The collider moves over to the shared body; otherwise its static body is kept and reused
  // across rebuilds.
  if (rb && c->ownBody_) {
    b2_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
  }
  if (!rb && !c->ownBody_) c->ownBody_ = CreateStaticBody(n);
  c->body_ = rb ? rb->body_ : c->ownBody_;
  c->syncedVersion_ = n.transformVersion();

  Pose pose = PoseOf(n);
  // The collider is left with a body but no fixtures. WarnBadPose sets poseWarned_, which makes
  // SyncCollider build them once the transform is valid again.
  if (!pose.valid) {
    WarnBadPose(c, n);
    return;
  }
  c->poseWarned_ = false;
  if (c->ownBody_) c->ownBody_->SetTransform(pose.p, pose.angle);
  // Kept so that SyncCollider can tell a change of scale or skew from a plain move.
  std::memcpy(c->shapeMatrix_, pose.shape, sizeof pose.shape);

  b2FixtureDef def;
  def.density = 1;
  def.friction = c->friction_;
  def.restitution = c->bounciness_;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  // CreateFixture copies the shape, so the callers can pass local variables.
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c->fixtures_.push_back(c->body_->CreateFixture(&def));
  };
  const ColliderShape& shape = c->shape();
  for (const auto& piece : shape.polygons) {
    Polygon2D pts;
    for (Vec2 v : piece)
      pts.push_back(Apply(pose.shape, v));
    // A mirroring scale turns counter-clockwise pieces clockwise. The hull restores the winding
    // that the area check needs, and it also welds points that a small scale brought together.
    Polygon2D hull = ConvexHull(pts, b2_linearSlop);
    if (!AcceptablePolygon(hull)) continue;  // squashed by the node's scale
    b2Vec2 verts[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i)
      verts[i] = ToB2(hull[i]);
    b2PolygonShape poly;
    poly.Set(verts, static_cast<int32>(hull.size()));
    add(poly);
  }
  // A circle cannot become an ellipse, so it takes the larger axis scale: radius 0.5 under scale
  // (2, 3) becomes 1.5. The center still follows the full matrix.
  float stretch =
      std::max(std::hypot(pose.shape[0], pose.shape[1]), std::hypot(pose.shape[2], pose.shape[3]));
  for (const auto& circle : shape.circles) {
    b2CircleShape cs;
    cs.m_p = ToB2(Apply(pose.shape, circle.center));
    cs.m_radius = circle.radius * stretch;
    if (cs.m_radius > kMinRadius) add(cs);
  }
  for (const auto& seg : shape.segments) {
    Vec2 a = Apply(pose.shape, seg.a), b = Apply(pose.shape, seg.b);
    if (Vec2::Distance(a, b) < b2_linearSlop) continue;
    b2EdgeShape edge;
    edge.SetTwoSided(ToB2(a), ToB2(b));
    add(edge);
  }
  // Adding fixtures with a density makes Box2D recompute the mass, so the body's own mass is
  // applied after the last one. MarkMoved then has the next pass look for overlaps of the new
  // fixtures.
  if (rb) rb->ApplyMass();
  MarkMoved(c);
}

// One warning per node: a collider on a body leaves it to the body.
void Physics::WarnBadPose(Collider2D* c, const Node& n) {
  if (!c->poseWarned_ && c->ownBody_)
    LogWarning("Physics: '", n.Path(),
               "' has a transform that is not a number; its collider stays where it was");
  // Set even when no warning is printed, because SyncCollider relies on it to rebuild.
  c->poseWarned_ = true;
}

void Physics::RebuildNodeColliders(const Node& node) {
  for (auto* c : node.GetComponents<Collider2D>())
    if (c->physics_ == this) Rebuild(c);
}

void Physics::MarkMoved(Collider2D* c) {
  if (c->movedPending_) return;
  c->movedPending_ = true;
  moved_.push_back(c);
}

// ---- bodies ---------------------------------------------------------------------------------

void Physics::Attach(Rigidbody2D* rb) {
  if (rb->physics_) return;
  Node& n = *rb->node();
  rb->physics_ = this;
  rb->index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  Pose pose = PoseOf(n);
  b2BodyDef def;
  if (pose.valid) {
    def.position = pose.p;
    def.angle = pose.angle;
  }
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = b2_->CreateBody(&def);
  rb->syncedVersion_ = n.transformVersion();
  rb->ApplySettings();
  // CreateFixtures picks a Rigidbody2D by its physics_ and body_, so both must be set by now.
  // Colliders already on static bodies move over to the new one.
  RebuildNodeColliders(n);
  rb->ApplyMass();
}

void Physics::Detach(Rigidbody2D* rb, bool rehome) {
  if (rb->physics_ != this) return;
  b2Body* body = rb->body_;
  // The velocities are saved in the component before the body is destroyed, the angular one in
  // degrees.
  b2Vec2 v = body->GetLinearVelocity();
  rb->velocity_ = {v.x, v.y};
  rb->angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
  std::vector<Collider2D*> moved;
  for (Collider2D* c : colliders_)  // not through the node, which may be going away
    if (c->body_ == body) moved.push_back(c);
  // DestroyFixtures reaches rb through the body's user data and calls ApplyMass on it, so this
  // loop runs while rb->body_ is still valid.
  for (Collider2D* c : moved) {
    DestroyFixtures(c);
    c->body_ = nullptr;
  }
  rb->body_ = nullptr;
  b2_->DestroyBody(body);
  SwapRemove(bodies_, rb);
  rb->physics_ = nullptr;
  // By now rb has neither physics_ nor body_, so CreateFixtures passes over it. Without rehome the
  // colliders stay attached with no body and no fixtures.
  if (rehome)
    for (Collider2D* c : moved)
      CreateFixtures(c);  // back to static colliders of the node
}

void Physics::BodyChanged(Rigidbody2D* rb) {
  // A change of type or simulation changes which pairs Box2D makes; our own pass judges the
  // others again.
  for (auto* c : rb->node()->GetComponents<Collider2D>())
    if (c->physics_ == this && c->body_ == rb->body_) {
      contacts_->ClearOverlaps(c);
      MarkMoved(c);
    }
}

// ---- transforms -----------------------------------------------------------------------------

bool Physics::SyncBody(Rigidbody2D* rb) {
  const Node& n = *rb->node();
  uint64_t v = n.transformVersion();
  if (v == rb->syncedVersion_) return false;
  // Stored before the pose is checked, so a bad transform is looked at once per change and not on
  // each sync.
  rb->syncedVersion_ = v;
  Pose pose = PoseOf(n);
  if (!pose.valid) {
    if (!rb->poseWarned_)
      LogWarning("Physics: '", n.Path(),
                 "' has a transform that is not a number; its body stays where it was");
    rb->poseWarned_ = true;
    return false;
  }
  rb->poseWarned_ = false;
  rb->body_->SetTransform(pose.p, pose.angle);
  return true;
}

bool Physics::SyncCollider(Collider2D* c) {
  const Node& n = *c->node();
  uint64_t v = n.transformVersion();
  if (v == c->syncedVersion_) return false;
  c->syncedVersion_ = v;
  Pose pose = PoseOf(n);
  if (!pose.valid) {
    WarnBadPose(c, n);
    return false;
  }
  // poseWarned_ means that the fixtures may be missing or out of date, so they are rebuilt even
  // when the shape matches.
  if (c->poseWarned_ || !SameShape(pose.shape, c->shapeMatrix_)) {
    Rebuild(c);  // scaled or skewed: the fixtures carry the scale
    return true;
  }
  // On a shared body SyncBody has already set the pose, and all that remains is to queue the
  // overlap test.
  if (c->ownBody_) c->ownBody_->SetTransform(pose.p, pose.angle);
  MarkMoved(c);
  return true;
}

void Physics::SyncTransforms() {
  // The newest version number of all nodes: if it has not changed, no node has moved and both
  // walks can be skipped.
  if (Node::latestTransformVersion() == syncedEpoch_) return;
  // Bodies come first, so that fixtures rebuilt below are created at the body's new place.
  for (Rigidbody2D* rb : bodies_)
    SyncBody(rb);
  // Rebuilding fixtures never moves a node, so the list stays as it is during the walk.
  for (size_t i = 0; i < colliders_.size(); ++i)
    SyncCollider(colliders_[i]);
  syncedEpoch_ = Node::latestTransformVersion();
}

void Physics::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    Node& n = *rb->node();
    const b2Transform& xf = body->GetTransform();
    Pose now = PoseOf(n);
    // Small differences are not written, since a write raises the transform version and causes
    // more syncing. Box2D angles keep growing past a full turn, so the difference is wrapped: a
    // node at 10° and a body at 370° count as equal.
    bool moved =
        !now.valid || std::fabs(now.p.x - xf.p.x) > 1e-6f || std::fabs(now.p.y - xf.p.y) > 1e-6f;
    bool turned =
        !now.valid || std::fabs(WrapAngle((now.angle - body->GetAngle()) * kRad2Deg)) > 1e-4f;
    if (!moved && !turned) continue;
    if (moved) n.SetPosition({xf.p.x, xf.p.y, n.position().z});
    if (turned) n.SetRotation(Quat::AngleAxis(body->GetAngle() * kRad2Deg, {0, 0, 1}));
    // The node now matches the body, so the next SyncBody must not push the rounded pose back.
    rb->syncedVersion_ = n.transformVersion();
    // Static bodies were skipped above, so this is a kinematic body. Its pairs with other bodies
    // that are not dynamic are left to the overlap pass.
    if (!IsDynamic(body))
      for (auto* c : n.GetComponents<Collider2D>())
        if (c->physics_ == this) MarkMoved(c);
  }
}

// ---- stepping -------------------------------------------------------------------------------

void Physics::OnFixedStep(float dt) {
  // The negated comparison also catches NaN.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  SyncTransforms();
  b2_->Step(dt, kVelocityIterations, kPositionIterations);
  WriteBack();
  // Runs before Dispatch so that changes from the solver and from this pass reach the handlers in
  // the same step.
  OverlapPass();
  contacts_->Dispatch();
}

// Box2D makes contacts for a pair when at least one of the bodies is dynamic.
bool Physics::SolverPair(const Collider2D& a, const Collider2D& b) const {
  return IsDynamic(a.body_) || IsDynamic(b.body_);
}

void Physics::OverlapPass() {
  // When both colliders of a pair moved, the second finds the new stamp on the pair and does not
  // test it again.
  ++passStamp_;
  std::vector<Collider2D*> list;
  list.swap(moved_);
  for (Collider2D* c : list)
    c->movedPending_ = false;
  for (Collider2D* c : list)
    if (c->physics_ == this) EvaluateOverlaps(c);
  list.clear();
  if (moved_.empty()) moved_.swap(list);  // keep the capacity
}

void Physics::EvaluateOverlaps(Collider2D* c) {
  if (c->fixtures_.empty() || !c->body_->IsEnabled() || IsDynamic(c->body_)) return;
  std::vector<Collider2D*>& cands = scratch_;
  cands.clear();
  Candidates(*c, cands);
  // Present partners are added because a pair that has moved apart no longer shows up in the box
  // query, and its overlap must still be ended. They are copied, since Judge changes
  // overlapPartners_ during the loop.
  cands.insert(cands.end(), c->overlapPartners_.begin(), c->overlapPartners_.end());
  SortUnique(cands);
  for (Collider2D* d : cands)
    contacts_->Judge(c, d, passStamp_, [&] {
      // At least one side must be a trigger. Pairs the solver handles get a false verdict here, so
      // a contact is not kept alive by both sources.
      return (c->isTrigger_ || d->isTrigger_) && !d->fixtures_.empty() && d->body_->IsEnabled() &&
             !SolverPair(*c, *d) && ShapesOverlap(*c, *d);
    });
}

// The boxes Box2D stores are slightly enlarged, so the result can hold colliders that do not
// touch. The body must be enabled: fixtures of a disabled one have no boxes to read.
void Physics::Candidates(const Collider2D& c, std::vector<Collider2D*>& out) const {
  CollectFixtures collect(&c, out);
  for (b2Fixture* f : c.fixtures_)
    b2_->QueryAABB(&collect, f->GetAABB(0));
}

bool Physics::ShapesOverlap(const Collider2D& a, const Collider2D& b) const {
  const b2Transform& xa = a.body_->GetTransform();
  const b2Transform& xb = b.body_->GetTransform();
  // The cheap box test spares most of the exact tests. The exact one includes the thin skin Box2D
  // puts around polygons, so shapes a hair apart can count as overlapping.
  for (b2Fixture* fa : a.fixtures_)
    for (b2Fixture* fb : b.fixtures_)
      if (b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0)) &&
          b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, xa, xb))
        return true;
  return false;
}

// ---- queries --------------------------------------------------------------------------------

void Physics::SortUnique(std::vector<Collider2D*>& hits) {
  // Sorting by creation order puts duplicates side by side for unique and makes results
  // independent of the order in Box2D's tree.
  std::sort(hits.begin(), hits.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->order_ < y->order_; });
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
}

std::vector<Collider2D*> Physics::OverlapCollider(const Collider2D& collider, int capacity,
                                                  const QueryFilter& filter) {
  if (capacity <= 0 || collider.physics_ != this) return {};
  SyncTransforms();
  if (collider.fixtures_.empty() || !collider.body_->IsEnabled()) return {};
  std::vector<Collider2D*> hits;
  Candidates(collider, hits);
  SortUnique(hits);
  std::erase_if(hits, [&](Collider2D* d) {
    return d->body_ == collider.body_ || !filter.Accepts(*d) || !ShapesOverlap(collider, *d);
  });
  // Cut after sorting and filtering, so rejected colliders take no room and the earliest created
  // ones are kept.
  if (static_cast<int>(hits.size()) > capacity) hits.resize(capacity);
  return hits;
}

std::vector<Collider2D*> Physics::OverlapPoint(Vec2 point, int capacity,
                                               const QueryFilter& filter) {
  if (capacity <= 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return {};
  SyncTransforms();
  std::vector<Collider2D*> hits;
  CollectPoint collect(ToB2(point), hits);
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
  b2_->QueryAABB(&collect, box);
  SortUnique(hits);
  std::erase_if(hits, [&](Collider2D* d) { return !filter.Accepts(*d); });
  if (static_cast<int>(hits.size()) > capacity) hits.resize(capacity);
  return hits;
}

// Works from the present shapes and not from the tracker's records, so the answer can differ from
// the last enter or exit. The filter is applied to b alone.
bool Physics::IsTouching(const Collider2D& a, const Collider2D& b, const QueryFilter& filter) {
  if (a.physics_ != this || b.physics_ != this || &a == &b || a.node() == b.node()) return false;
  SyncTransforms();
  if (a.fixtures_.empty() || b.fixtures_.empty()) return false;
  if (!a.body_->IsEnabled() || !b.body_->IsEnabled() || a.body_ == b.body_) return false;
  return filter.Accepts(b) && ShapesOverlap(a, b);
}

Node* Physics::PointerRaycast(Vec2 worldPoint) {
  // No limit here: results come in creation order, and a cut could drop the one drawn on top.
  auto hits = OverlapPoint(worldPoint, INT_MAX, {pointerLayerMask, true});
  Collider2D* best = nullptr;
  double bestRank = 0;
  for (Collider2D* c : hits) {  // creation order: a later collider wins a tie
    double rank = world_->drawOrderOf ? world_->drawOrderOf(c->node()) : 0;
    if (!best || rank >= bestRank) {
      best = c;
      bestRank = rank;
    }
  }
  return best ? best->node() : nullptr;
}

}  // namespace eng
