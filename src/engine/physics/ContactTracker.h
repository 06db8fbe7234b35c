// The contact state of every pair of colliders, turned into enter / stay / exit calls.
// Two sources feed it: the Box2D solver (through the contact listener, one count per fixture
// pair) and the physics system's own overlap pass (pairs Box2D never makes). Both only record;
// handlers run from Dispatch and Flush, never from inside Box2D.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Collider2D;

class ContactTracker : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Lets the overlap pass judge a pair once per pass (stamp): test runs only if the pair has not
  // been judged in this pass yet, and its verdict becomes the pair's overlap state.
  template <class Test>
  void Judge(Collider2D* a, Collider2D* b, uint32_t stamp, Test&& test) {
    Pair* p = Find(a, b);
    if (p && p->overlapStamp == stamp) return;
    bool touching = test();
    if (!p && !touching) return;
    SetOverlap(p ? *p : Get(a, b), touching, stamp);
  }
  // Drops every overlap of c found by the pass (its fixtures are gone or were rebuilt).
  void ClearOverlaps(Collider2D* c);

  // Reports every change since the last dispatch in the order the pairs changed, then a stay
  // for each pair that kept touching; changes made by the handlers are reported in the same call.
  void Dispatch();
  // c is about to be deleted: the other side of each of its contacts gets its exit now.
  void Flush(Collider2D* c);
  int touchingPairs() const;

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct KeyHash {
    size_t operator()(const Key& k) const { return k.first * 0x9E3779B97F4A7C15ull ^ k.second; }
  };
  struct Pair {
    Key key;
    Ref<Collider2D> a, b;  // a was created first
    int solverContacts = 0;
    bool overlap = false;   // found by the overlap pass
    bool reported = false;  // touching, as last told to the handlers
    bool reportedTrigger = false;
    bool began = false;  // became touching since the last report
    bool dirty = false;
    uint32_t overlapStamp = 0;
    uint32_t reportStamp = 0;
    bool touching() const { return solverContacts > 0 || overlap; }
  };

  static Key KeyOf(const Collider2D* a, const Collider2D* b);
  Pair* Find(const Collider2D* a, const Collider2D* b);
  const Pair* Find(const Collider2D* a, const Collider2D* b) const;
  Pair& Get(Collider2D* a, Collider2D* b);
  void SetOverlap(Pair& p, bool touching, uint32_t stamp);
  void Touch(Pair& p, bool wasTouching);
  // Pairs matching pred in key (creation) order, so reports do not depend on hashing.
  std::vector<Pair*> Sorted(const std::function<bool(const Pair&)>& pred);
  void DrainDirty();
  void DeliverStays();
  void Report(Pair& p);
  void Prune();

  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Key> dirty_;
  uint32_t dispatchStamp_ = 0;
  bool dispatching_ = false;
};

}  // namespace eng
