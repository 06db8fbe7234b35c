/*
 * Keeps one record per pair of colliders and turns changes in it into handler calls. The contact
 * callbacks and the overlap methods alter a record and queue its key in dirty_ through Touch.
 * Dispatch works through that queue, sends stays to pairs that did not change, repeats for changes
 * made by handlers, and prunes last, because the loops hold references into pairs_ while they call
 * out. A record holds both the present contact state and what was last reported, and Report picks
 * the calls from the difference.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Handlers may keep disabling and enabling things in answer to each other; past this many
// rounds the rest waits for the next step instead of spinning.
constexpr int kMaxRounds = 8;

enum class Phase { Enter, Stay, Exit };

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Asked about the receiving side: a node that is inactive by the time of the call hears nothing,
// not even an exit, while the other side can still be told.
bool Receives(const Collider2D* c) {
  return c && c->node() && c->node()->activeInHierarchy();
}

void Call(Component* c, Phase phase, bool trigger, Collider2D* other) {
  if (trigger) {
    if (phase == Phase::Enter)
      c->OnTriggerEnter2D(other);
    else if (phase == Phase::Stay)
      c->OnTriggerStay2D(other);
    else
      c->OnTriggerExit2D(other);
  } else {
    if (phase == Phase::Enter)
      c->OnCollisionEnter2D(other);
    else if (phase == Phase::Stay)
      c->OnCollisionStay2D(other);
    else
      c->OnCollisionExit2D(other);
  }
}

// Every component of self's node hears about other. Indexes, not iterators: a handler may add
// components; the handles stop the loop if a handler deletes the node or the other collider.
void Deliver(Collider2D* self, Collider2D* other, Phase phase, bool trigger) {
  if (!Receives(self) || !other) return;
  Node* node = self->node();
  Ref<Node> nodeAlive(node);
  Ref<Collider2D> otherAlive(other);
  // The count is taken before the first call, so components that a handler adds do not hear of
  // this event; the size check in the loop covers removals.
  size_t count = node->components().size();
  for (size_t i = 0; i < count && nodeAlive && otherAlive; ++i) {
    if (i >= node->components().size()) break;
    Call(node->components()[i].get(), phase, trigger, other);
  }
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const Collider2D* a, const Collider2D* b) {
  // Orders 7 and 3 give {3, 7} whichever way round they are passed. minmax returns references, and
  // the conversion to Key copies the numbers within the return statement.
  return std::minmax(a->order(), b->order());
}

ContactTracker::Pair* ContactTracker::Find(const Collider2D* a, const Collider2D* b) {
  auto it = pairs_.find(KeyOf(a, b));
  return it == pairs_.end() ? nullptr : &it->second;
}

const ContactTracker::Pair* ContactTracker::Find(const Collider2D* a, const Collider2D* b) const {
  auto it = pairs_.find(KeyOf(a, b));
  return it == pairs_.end() ? nullptr : &it->second;
}

ContactTracker::Pair& ContactTracker::Get(Collider2D* a, Collider2D* b) {
  Key key = KeyOf(a, b);
  auto [it, added] = pairs_.try_emplace(key);
  if (added) {
    if (a->order() > b->order()) std::swap(a, b);
    it->second.key = key;
    it->second.a = a;
    it->second.b = b;
  }
  return it->second;
}

// wasTouching is the state before the caller's change. began stays set even if the contact ends
// before the next report, so a short touch is not lost. The dirty flag keeps a key from being
// queued twice.
void ContactTracker::Touch(Pair& p, bool wasTouching) {
  if (!wasTouching && p.touching()) p.began = true;
  if (!p.dirty) {
    p.dirty = true;
    dirty_.push_back(p.key);
  }
}

// ---- sources ----------------------------------------------------------------------------------

void ContactTracker::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  Pair& p = Get(a, b);
  bool was = p.touching();
  // A collider with two fixtures on the same floor brings the count to 2, and the contact ends
  // when both have left.
  ++p.solverContacts;
  Touch(p, was);
}

void ContactTracker::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  Pair* p = Find(a, b);
  // An end without a counted begin is ignored, which keeps the count from going below zero.
  if (!p || p->solverContacts == 0) return;
  --p->solverContacts;
  Touch(*p, true);
}

void ContactTracker::SetOverlap(Pair& p, bool touching, uint32_t stamp) {
  // Written even when the verdict is unchanged, so Judge skips this pair for the rest of the pass.
  p.overlapStamp = stamp;
  if (p.overlap == touching) return;
  bool was = p.touching();
  p.overlap = touching;
  Collider2D* a = p.a.get();
  Collider2D* b = p.b.get();
  if (touching) {
    a->overlapPartners_.push_back(b);
    b->overlapPartners_.push_back(a);
  } else {
    std::erase(a->overlapPartners_, b);
    std::erase(b->overlapPartners_, a);
  }
  Touch(p, was);
}

std::vector<ContactTracker::Pair*> ContactTracker::Sorted(
    const std::function<bool(const Pair&)>& pred) {
  std::vector<Pair*> out;
  for (auto& [key, p] : pairs_)
    if (pred(p)) out.push_back(&p);
  std::sort(out.begin(), out.end(), [](const Pair* x, const Pair* y) { return x->key < y->key; });
  return out;
}

void ContactTracker::ClearOverlaps(Collider2D* c) {
  // Both colliders list each other, so c must also leave its partners' lists. Passing true to
  // Touch marks an end and leaves began as it was.
  auto partners = std::move(c->overlapPartners_);
  c->overlapPartners_.clear();
  for (Collider2D* other : partners) {
    std::erase(other->overlapPartners_, c);
    if (Pair* p = Find(c, other); p && p->overlap) {
      p->overlap = false;
      Touch(*p, true);
    }
  }
}

// ---- reports ----------------------------------------------------------------------------------

void ContactTracker::Report(Pair& p) {
  Collider2D* a = p.a.get();
  Collider2D* b = p.b.get();
  bool alive = a && b;
  bool now = alive && p.touching();
  bool trigger = alive ? a->isTrigger() || b->isTrigger() : p.reportedTrigger;
  // A begin and an end between two reports give was = false, now = false, began = true: an enter,
  // then an exit. An end and a new begin give was = now = true, which becomes a single stay if the
  // trigger flag is the same.
  bool was = p.reported, wasTrigger = p.reportedTrigger, began = p.began;
  // The new state is recorded first: handlers may change this pair again, and a later round
  // must compare against what they have been told.
  p.reported = now;
  p.reportedTrigger = trigger;
  p.began = false;
  p.reportStamp = dispatchStamp_;
  if (!alive) return;
  auto send = [&](Phase phase, bool asTrigger) {
    Deliver(a, b, phase, asTrigger);
    if (p.a && p.b) Deliver(b, a, phase, asTrigger);
  };
  if (!was) {
    if (now || began) send(Phase::Enter, trigger);
    if (!now && began) send(Phase::Exit, trigger);
  } else if (!now) {
    // The exit uses the flag last reported, so its kind matches the enter that handlers saw.
    send(Phase::Exit, wasTrigger);
  } else if (trigger != wasTrigger) {  // the trigger flag changed during the contact
    send(Phase::Exit, wasTrigger);
    send(Phase::Enter, trigger);
  } else {
    send(Phase::Stay, trigger);
  }
}

void ContactTracker::DrainDirty() {
  // With the list taken out, handlers can queue keys in dirty_ for the next round while this batch
  // is walked.
  auto batch = std::move(dirty_);
  dirty_.clear();
  for (const Key& key : batch) {
    auto it = pairs_.find(key);
    if (it == pairs_.end() || !it->second.dirty) continue;
    // Cleared before the report, so a change made by its handlers queues the pair again.
    it->second.dirty = false;
    Report(it->second);
  }
}

void ContactTracker::DeliverStays() {
  // Handlers never add or erase pairs (only steps and the overlap pass do), and the pairs of a
  // hash map stay where they are, so the pointers outlive the calls.
  auto staying = Sorted(
      [this](const Pair& p) { return p.reported && !p.dirty && p.reportStamp != dispatchStamp_; });
  // Dirty pairs are left to the coming rounds, and a pair with the current stamp was already
  // reported in this dispatch.
  for (Pair* p : staying) {
    p->reportStamp = dispatchStamp_;
    Collider2D* a = p->a.get();
    Collider2D* b = p->b.get();
    if (!a || !b) continue;
    Deliver(a, b, Phase::Stay, p->reportedTrigger);
    if (p->a && p->b) Deliver(b, a, Phase::Stay, p->reportedTrigger);
  }
}

void ContactTracker::Dispatch() {
  if (dispatching_) return;  // the running dispatch picks up the changes
  dispatching_ = true;
  ++dispatchStamp_;
  DrainDirty();
  DeliverStays();
  // The drain above counts as the first round, so at most seven follow. Keys left over stay queued
  // with their flags set.
  for (int round = 1; round < kMaxRounds && !dirty_.empty(); ++round)
    DrainDirty();
  dispatching_ = false;
  Prune();
}

void ContactTracker::Flush(Collider2D* c) {
  auto mine = Sorted([c](const Pair& p) { return p.a.get() == c || p.b.get() == c; });
  for (Pair* pp : mine) {
    Pair& p = *pp;
    Collider2D* other = p.a.get() == c ? p.b.get() : p.a.get();
    bool was = p.reported, began = p.began;
    // Reset before the handlers run, so a later Report of this pair finds nothing left to tell.
    p.reported = false;
    p.began = false;
    p.solverContacts = 0;
    p.overlap = false;
    if (!other || !(was || began)) continue;
    if (other->node() && other->node()->IsDestroying()) continue;  // going too
    bool trigger = was ? p.reportedTrigger : c->isTrigger() || other->isTrigger();
    // A contact that began but was not reported yet gets its enter first, so the exit has a
    // counterpart.
    if (!was) Deliver(other, c, Phase::Enter, trigger);
    Deliver(other, c, Phase::Exit, trigger);
  }
}

void ContactTracker::Prune() {
  std::erase_if(pairs_, [](const auto& entry) {
    const Pair& p = entry.second;
    // Its key is still queued in dirty_ and its report is still due.
    if (p.dirty) return false;
    return !p.a || !p.b || (!p.reported && !p.touching());
  });
}

int ContactTracker::touchingPairs() const {
  int n = 0;
  for (auto& [key, p] : pairs_)
    if (p.reported) ++n;
  return n;
}

}  // namespace eng
