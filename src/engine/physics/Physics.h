// The 2D physics system: a Box2D world stepped in the fixed step, colliders and bodies kept on
// their nodes' transforms, contact calls to the components of both nodes, and queries.
//
// Contacts. A pair with a dynamic body is found by Box2D. A pair whose bodies are both static or
// kinematic (an object dragged over another: both are moved by their transforms) is never paired
// by Box2D, so such pairs are found by our own overlap pass when at least one side is a trigger,
// as triggers report overlaps while solid static colliders do not touch each other. After each
// physics step, every change becomes OnTriggerEnter2D / Stay / Exit (a trigger on either side)
// or OnCollisionEnter2D / Stay / Exit, delivered to every component of each node whose node is
// active, with the other collider. Handlers run outside Box2D, so they may destroy or disable
// anything. A contact that begins and ends within one step still reports enter and exit.
// Disabling a collider, deactivating its node or stopping its body's simulation ends its
// contacts with an exit at the next step; destroying it gives the other side its exit at once,
// while the destroyed collider can still be handed over.
//
// Queries see every collider at its node's current pose and skip colliders that are not in the
// world. Results come in creation order, so they do not depend on Box2D's internal trees.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/World.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Collider2D;
class Rigidbody2D;
class ContactTracker;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct QueryFilter {
  uint32_t layerMask = kAllLayers;  // bit n selects node layer n
  bool includeTriggers = false;

  static QueryFilter Everything() { return {kAllLayers, true}; }
  bool Accepts(const Collider2D& c) const;
};

class Physics : public WorldSystem {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  World& world() const { return *world_; }

  Vec2 gravity() const;  // world units per second squared; (0, -9.81) by default
  void SetGravity(Vec2 gravity);

  void OnFixedStep(float dt) override;

  // ---- queries --------------------------------------------------------------------------------
  // Colliders overlapping `collider` (never itself, nor colliders on its node or body).
  std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, int capacity,
                                           const QueryFilter& filter = {});
  // Colliders whose area contains the point.
  std::vector<Collider2D*> OverlapPoint(Vec2 point, int capacity, const QueryFilter& filter = {});
  // Whether the two outlines overlap now; `b` must pass the filter.
  bool IsTouching(const Collider2D& a, const Collider2D& b,
                  const QueryFilter& filter = QueryFilter::Everything());
  // The node of the topmost collider under a world point: the highest world.drawOrderOf, then
  // the latest created. Triggers count; layers outside pointerLayerMask do not. This is what
  // world.pointerRaycast calls.
  Node* PointerRaycast(Vec2 worldPoint);
  uint32_t pointerLayerMask = kAllLayers;

  // Brings every collider and body to its node's current pose; queries and steps do it
  // themselves, and it costs nothing when no transform has changed since.
  void SyncTransforms();
  // Pairs touching as last reported to handlers.
  int touchingPairCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  // ---- membership (called by the components) ---------------------------------------------------
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void Rebuild(Collider2D* c);
  void Attach(Rigidbody2D* rb);
  // rehome: the body's colliders become static colliders of the node (false while the body is
  // deleted with its node).
  void Detach(Rigidbody2D* rb, bool rehome = true);
  void BodyChanged(Rigidbody2D* rb);
  void ContactsEnded(Collider2D* dying);
  void AdoptExisting();

  // ---- pose and fixtures
  // -------------------------------------------------------------------------
  b2Body* CreateStaticBody(const Node& node);
  void DestroyFixtures(Collider2D* c);
  void CreateFixtures(Collider2D* c);
  void RebuildNodeColliders(const Node& node);
  void WarnBadPose(Collider2D* c, const Node& n);
  bool SyncCollider(Collider2D* c);
  bool SyncBody(Rigidbody2D* rb);
  void WriteBack();
  void MarkMoved(Collider2D* c);

  // ---- our own overlap pass
  // ----------------------------------------------------------------------
  void OverlapPass();
  void EvaluateOverlaps(Collider2D* c);
  bool SolverPair(const Collider2D& a, const Collider2D& b) const;
  bool ShapesOverlap(const Collider2D& a, const Collider2D& b) const;
  // Candidates from the broad phase whose AABBs meet any fixture of c.
  void Candidates(const Collider2D& c, std::vector<Collider2D*>& out) const;
  static void SortUnique(std::vector<Collider2D*>& hits);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T* item);

  World* world_;
  Ref<Node> worldAlive_;  // the world's hidden root; empty once the world is gone
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<b2World> b2_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> moved_;
  mutable std::vector<Collider2D*> scratch_;
  uint64_t syncedEpoch_ = 0;
  uint32_t passStamp_ = 0;
};

}  // namespace eng
