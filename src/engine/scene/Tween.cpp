/*
 * Advances values over time, alone or on the shared timeline of a sequence. Tweens owns the tweens
 * and advances the playing ones on each Update; Goto turns a time into a loop and an eased
 * fraction, Apply uses them, and the callbacks follow. A tween added to a sequence leaves those
 * lists and is driven by the sequence. Callbacks may kill tweens or make new ones, so Goto checks
 * killed() between steps and new tweens wait in pending_. Handles hold only a weak link, so they
 * may outlive their tween.
 */
#include "engine/scene/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
constexpr double kEps = Tween::kTimeSlack;
}

// ---- Tween ----------------------------------------------------------------------------------

double Tween::FullDuration() const {
  // The delay counts once and the duration once per loop: delay 0.5, duration 2 and 3 loops give
  // 6.5. A loop count of 0 is played as 1.
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay + duration * std::max(loops_, 1);
}

void Tween::Goto(double time) {
  if (!alive()) return;
  if (targetGone()) {
    SetState(kKilled, true);  // silently: the target is gone, nobody to call back
    return;
  }
  position = time;
  if (time + kEps < delay) return;
  // Runs once in the tween's life: Rewind leaves the started mark, so neither Startup nor onStart
  // is repeated.
  if (!started()) {
    SetState(kStarted, true);
    Startup();
    Raise(&Events::onStart);
    if (killed()) return;
  }
  double local = std::max(0.0, time - delay);
  int loopCount = loops_ < 0 ? -1 : std::max(loops_, 1);
  int loop = 0;
  double frac = 1;
  bool done = false;
  // There is nothing to divide by: a tween without length goes straight to its last loop and
  // completes, even when set to loop forever.
  if (duration <= 0) {
    loop = loopCount < 0 ? 0 : loopCount - 1;
    done = true;
  } else if (loopCount >= 0 && local + kEps >= duration * loopCount) {
    loop = loopCount - 1;
    done = true;
  } else {
    // One division: this runs for every live tween every frame.
    double q = local / duration;
    // With duration 2 and local 4.5, q is 2.25, so loop is 2 and frac 0.25.
    double whole = std::floor(q);
    loop = static_cast<int>(whole);
    frac = q - whole;
  }
  while (loopsDone_ < loop) {
    // A step can jump past the end of a loop: finish that loop first, so its end values are set
    // and, in a sequence, the callbacks at its end still fire.
    bool backward = loopType == LoopType::Yoyo && loopsDone_ % 2 == 1;
    Apply(EvaluateEase(ease, backward ? 0.0f : 1.0f), loopsDone_);
    if (killed()) return;
    ++loopsDone_;
    Raise(&Events::onStepComplete);
    if (killed()) return;
  }
  // Odd loops of a Yoyo run backward, so frac 0.25 becomes 0.75. A Yoyo with 2 loops finishes with
  // frac 1 in loop 1, so t is 0 and it ends where it began.
  double t = (loopType == LoopType::Yoyo && loop % 2 == 1) ? 1 - frac : frac;
  Apply(EvaluateEase(ease, static_cast<float>(t)), loop);
  if (killed()) return;
  Raise(&Events::onUpdate);
  if (killed() || !done) return;
  // Marked before the callbacks so that they see the tween as completed. The last loop's
  // onStepComplete is raised here because the catch-up loop above stops short of it.
  SetState(kCompleted, true);
  Raise(&Events::onStepComplete);
  Raise(&Events::onComplete);
}

Tween::Events& Tween::events() {
  if (!events_) events_ = std::make_unique<Events>();
  return *events_;
}

void Tween::Raise(std::function<void()> Events::*which) {
  if (events_ && events_.get()->*which) (events_.get()->*which)();
}

void Tween::Rewind() {
  position = 0;
  SetState(kCompleted, false);
  loopsDone_ = 0;
}

// With complete set, a finite tween is first sent to its end with the usual callbacks, and onKill
// is not raised if it got there. An endless one has no end to jump to and is simply killed.
void Tween::Kill(bool complete) {
  if (!alive()) return;
  if (complete && loops_ >= 0) {
    Goto(FullDuration());
    if (completed()) return;
  }
  SetState(kKilled, true);
  Raise(&Events::onKill);
}

// ---- SequenceTween ------------------------------------------------------------------------------

void SequenceTween::Add(double at, std::shared_ptr<Tween> t) {
  if (!t || t.get() == this) return;
  if (t->inSequence()) {
    LogWarning("tween is already in a sequence; not added again");
    return;
  }
  if (t->loops() < 0) {
    LogWarning("a tween inside a sequence cannot loop forever; it plays once");
    t->SetLoopCount(1);
  }
  // From here on Tweens skips this tween and drops it from its lists, so it is not advanced twice
  // in a frame.
  t->SetState(kInSequence, true);
  t->SetPlaying(true);
  double end = at + t->FullDuration();
  // upper_bound places the item behind others of the same time, so items that start together run
  // in the order they were added.
  auto it = std::upper_bound(items_.begin(), items_.end(), at,
                             [](double a, const Item& i) { return a < i.at; });
  items_.insert(it, Item{at, std::move(t), nullptr, false});
  // Join uses this start. With end_ 3 and lastStart_ 1, a joined tween of 3 seconds is placed at 1
  // and moves end_ to 4.
  lastStart_ = at;
  end_ = std::max(end_, end);
  duration = end_;
}

// lastStart_ is left alone, so a Join after a callback still lines up with the last added tween.
void SequenceTween::AddCallback(double at, std::function<void()> fn) {
  auto it = std::upper_bound(items_.begin(), items_.end(), at,
                             [](double a, const Item& i) { return a < i.at; });
  items_.insert(it, Item{at, nullptr, std::move(fn), false});
  end_ = std::max(end_, at);
  duration = end_;
}

void SequenceTween::ShiftAll(double seconds) {
  for (auto& i : items_)
    i.at += seconds;
  end_ += seconds;
  lastStart_ += seconds;
  duration = end_;
}

void SequenceTween::Rewind() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->fired = false;
    if (it->tween && !it->tween->killed()) it->tween->Rewind();
  }
  Tween::Rewind();
  lastLoop_ = 0;
}

// Places the whole timeline at s. With end_ 4 and eased 0.5 in a forward loop, s is 2: a child at
// 1.5 is sent to 0.5 and one at 3 is not reached yet.
void SequenceTween::Apply(float eased, int loop) {
  double s = eased * end_;
  bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  if (loop != lastLoop_) {
    // A forward loop starts afresh, so callbacks are armed again and children rewound. A backward
    // loop keeps their state, since it walks back from where the last loop left them.
    if (!backward)
      for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween && !it->tween->killed()) it->tween->Rewind();
      }
    lastLoop_ = loop;
  }
  if (backward) {
    // Going back runs last to first, so where children drive the same value the earliest one has
    // the final word. Callbacks are skipped, and so are children that never started.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (!it->tween || !it->tween->started()) continue;
      it->tween->SetState(kCompleted, false);
      it->tween->Goto(std::clamp(s - it->at, 0.0, it->tween->FullDuration()));
    }
    return;
  }
  // Items are in timeline order; copies of the pointers keep them alive through callbacks.
  for (size_t i = 0; i < items_.size() && !killed(); ++i) {
    Item& item = items_[i];
    if (s + kEps < item.at) break;
    if (item.callback) {
      if (!item.fired) {
        // Marked before the call, and the function is copied, because the callback may add items
        // and so move the storage that item refers to.
        item.fired = true;
        auto fn = item.callback;
        fn();
      }
      continue;
    }
    auto t = item.tween;
    if (t->alive()) t->Goto(std::min(s - item.at, t->FullDuration()));
  }
}

// ---- TweenHandle ----------------------------------------------------------------------------

#define WITH_TWEEN(body)        \
  if (auto t = tween_.lock()) { \
    body;                       \
  }                             \
  return *this

// Like the other setters here, does nothing once the tween is gone and still returns the handle,
// so a chain of calls stays valid.
TweenHandle& TweenHandle::SetEase(Ease e) {
  WITH_TWEEN(t->ease = e);
}
TweenHandle& TweenHandle::SetDelay(double s) {
  WITH_TWEEN(t->delay = std::max(0.0, s));
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  WITH_TWEEN(t->SetLoopCount(loops); t->loopType = type);
}
TweenHandle& TweenHandle::SetRelative(bool r) {
  WITH_TWEEN(t->relative = r);
}
TweenHandle& TweenHandle::SetUnscaled(bool u) {
  WITH_TWEEN(t->unscaled = u);
}
// Sets both the key that Tweens::Kill compares and the life token that tells when the target has
// gone, which ends the tween on its next Goto.
TweenHandle& TweenHandle::SetTarget(const Object* target) {
  WITH_TWEEN(t->target = target; t->hasLife = target != nullptr;
             if (target) t->life = target->LifeToken());
}
// Changes the key alone; a life token set earlier stays in force.
TweenHandle& TweenHandle::SetTargetKey(const Object* key) {
  WITH_TWEEN(t->target = key);
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  WITH_TWEEN(t->events().onStart = std::move(fn));
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  WITH_TWEEN(t->SetOnUpdate(std::move(fn)));
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  WITH_TWEEN(t->events().onStepComplete = std::move(fn));
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  WITH_TWEEN(t->events().onComplete = std::move(fn));
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  WITH_TWEEN(t->events().onKill = std::move(fn));
}

#undef WITH_TWEEN

void TweenHandle::Pause() {
  if (auto t = tween_.lock()) t->SetPlaying(false);
}
void TweenHandle::Play() {
  if (auto t = tween_.lock()) t->SetPlaying(true);
}
void TweenHandle::Kill(bool complete) {
  if (auto t = tween_.lock()) t->Kill(complete);
}
void TweenHandle::Goto(double time) {
  if (auto t = tween_.lock()) t->Goto(time);
}
// Also asks about the target, because a tween whose target has gone is marked killed only at its
// next Goto.
bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->alive() && !t->targetGone();
}
bool TweenHandle::IsPlaying() const {
  auto t = tween_.lock();
  return t && t->alive() && t->playing();
}
bool TweenHandle::IsComplete() const {
  auto t = tween_.lock();
  return t && t->completed();
}
double TweenHandle::Elapsed() const {
  auto t = tween_.lock();
  return t ? t->position : 0;
}
double TweenHandle::Duration() const {
  auto t = tween_.lock();
  return t ? t->FullDuration() : 0;
}

// ---- Sequence -------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<SequenceTween> s) : TweenHandle(std::move(s)) {}

SequenceTween* Sequence::seq() const {
  return static_cast<SequenceTween*>(get());
}

Sequence& Sequence::Append(const TweenHandle& t) {
  if (auto* s = seq()) s->Add(s->end(), t.shared());
  return *this;
}
Sequence& Sequence::Join(const TweenHandle& t) {
  if (auto* s = seq()) s->Add(s->lastStart(), t.shared());
  return *this;
}
Sequence& Sequence::Insert(double at, const TweenHandle& t) {
  if (auto* s = seq()) s->Add(at, t.shared());
  return *this;
}
Sequence& Sequence::AppendInterval(double seconds) {
  if (auto* s = seq()) s->Extend(s->end() + seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(double seconds) {
  if (auto* s = seq()) s->ShiftAll(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = seq()) s->AddCallback(s->end(), std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
  if (auto* s = seq()) s->AddCallback(at, std::move(fn));
  return *this;
}
Sequence& Sequence::JoinCallback(std::function<void()> fn) {
  if (auto* s = seq()) s->AddCallback(s->lastStart(), std::move(fn));
  return *this;
}

// ---- Tweens ---------------------------------------------------------------------------------

TweenHandle Tweens::Add(std::shared_ptr<Tween> t) {
  // New tweens wait here so that one made in a callback does not grow active_ while Update walks
  // it.
  pending_.push_back(t);
  return TweenHandle(t);
}

Sequence Tweens::NewSequence() {
  auto s = std::make_shared<SequenceTween>();
  pending_.push_back(s);
  return Sequence(s);
}

void Tweens::Update(float dt, float unscaledDt) {
  updating_ = true;
  // Counting the ended ones spares a second pass over every tween in the common frame where
  // none ended. One killed behind the cursor by a callback is counted in the next frame.
  size_t ended = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i].get();
    if (t->inSequence() || !t->alive()) {
      ++ended;
      continue;
    }
    if (!t->playing()) continue;
    t->Advance(t->unscaled ? unscaledDt : dt);
    if (!t->alive()) ++ended;
  }
  updating_ = false;
  if (ended > 0)
    std::erase_if(active_, [](const auto& t) { return !t->alive() || t->inSequence(); });
  // Tweens created during this update join now and are first advanced by the next one.
  BeginFrame();
}

void Tweens::BeginFrame() {
  for (auto& t : pending_)
    if (t->alive() && !t->inSequence()) active_.push_back(std::move(t));
  pending_.clear();
}

int Tweens::Kill(const Object* target, bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::shared_ptr<Tween>>& list) {
    // Callbacks run by Kill can add tweens, so the list is walked by index with its size read each
    // time, and the shared pointer copy keeps the tween alive.
    for (size_t i = 0; i < list.size(); ++i) {
      auto t = list[i];
      if (t->target == target && t->alive() && !t->inSequence()) {
        t->Kill(complete);
        ++n;
      }
    }
  };
  killIn(active_);
  killIn(pending_);
  return n;
}

int Tweens::KillAll(bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::shared_ptr<Tween>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      auto t = list[i];
      if (t->alive() && !t->inSequence()) {
        t->Kill(complete);
        ++n;
      }
    }
  };
  killIn(active_);
  killIn(pending_);
  return n;
}

int Tweens::ActiveCount() const {
  int n = 0;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->alive() && !t->inSequence() && !t->targetGone()) ++n;
  return n;
}

bool Tweens::IsTweening(const Object* target) const {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->target == target && t->alive() && !t->inSequence() && !t->targetGone()) return true;
  return false;
}

// ---- convenience ----------------------------------------------------------------------------

namespace tw {

namespace {

template <class V, class Get, class Set>
TweenHandle Bound(World& world, const Object* target, Get get, Set set, V to, double duration) {
  TweenHandle h = world.tweens().To<V>(std::move(get), std::move(set), to, duration);
  // The node helpers below capture a raw node pointer. Binding the target makes Goto stop before
  // it calls them once the node has gone.
  h.SetTarget(target);
  return h;
}

template <class V, class Get, class Set>
TweenHandle Bound(Node* node, Get get, Set set, V to, double duration) {
  return Bound<V>(node->world(), node, std::move(get), std::move(set), to, duration);
}

// Shifts the goal so that each axis turns the short way: from 350 to 10 the difference is -340,
// and where that wraps to 20 the goal becomes 370.
void ShortestWay(Vec3& from, Vec3& to) {
  to = {from.x + WrapAngle(to.x - from.x), from.y + WrapAngle(to.y - from.y),
        from.z + WrapAngle(to.z - from.z)};
}

template <class Tw>
TweenHandle WithAdjust(TweenHandle h) {
  // The cast succeeds only for the exact getter and setter types, which is why Rotate and
  // LocalRotate name their lambdas and pass those same types.
  if (auto* t = dynamic_cast<Tw*>(h.get())) t->adjust = ShortestWay;
  return h;
}

}  // namespace

TweenHandle Move(Node* n, Vec3 to, double d) {
  return Bound<Vec3>(
      n, [n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, to, d);
}
TweenHandle MoveX(Node* n, float to, double d) {
  return Bound<float>(
      n, [n] { return n->position().x; },
      [n](float v) {
        // The position is read anew at each step, so only x is replaced and other movement of y
        // and z is kept.
        Vec3 p = n->position();
        p.x = v;
        n->SetPosition(p);
      },
      to, d);
}
TweenHandle MoveY(Node* n, float to, double d) {
  return Bound<float>(
      n, [n] { return n->position().y; },
      [n](float v) {
        Vec3 p = n->position();
        p.y = v;
        n->SetPosition(p);
      },
      to, d);
}
TweenHandle LocalMove(Node* n, Vec3 to, double d) {
  return Bound<Vec3>(
      n, [n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, to, d);
}
TweenHandle LocalMoveX(Node* n, float to, double d) {
  return Bound<float>(
      n, [n] { return n->localPosition().x; },
      [n](float v) {
        Vec3 p = n->localPosition();
        p.x = v;
        n->SetLocalPosition(p);
      },
      to, d);
}
TweenHandle LocalMoveY(Node* n, float to, double d) {
  return Bound<float>(
      n, [n] { return n->localPosition().y; },
      [n](float v) {
        Vec3 p = n->localPosition();
        p.y = v;
        n->SetLocalPosition(p);
      },
      to, d);
}
TweenHandle Scale(Node* n, Vec3 to, double d) {
  return Bound<Vec3>(
      n, [n] { return n->localScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, to, d);
}
TweenHandle Scale(Node* n, float to, double d) {
  return Scale(n, Vec3{to, to, to}, d);
}

TweenHandle Rotate(Node* n, Vec3 to, double d) {
  auto get = [n] { return n->eulerAngles(); };
  auto set = [n](Vec3 v) { n->SetEulerAngles(v); };
  using Tw = ValueTween<Vec3, decltype(get), decltype(set)>;
  return WithAdjust<Tw>(Bound<Vec3>(n, get, set, to, d));
}
TweenHandle LocalRotate(Node* n, Vec3 to, double d) {
  auto get = [n] { return n->localEulerAngles(); };
  auto set = [n](Vec3 v) { n->SetLocalEulerAngles(v); };
  using Tw = ValueTween<Vec3, decltype(get), decltype(set)>;
  return WithAdjust<Tw>(Bound<Vec3>(n, get, set, to, d));
}

TweenHandle Value(World& world, float from, float to, double d,
                  std::function<void(float)> onValue) {
  // No target is set here, so killing by node does not reach this tween; keep the handle or give
  // it a target.
  return world.tweens().To<float>([from] { return from; },
                                  [fn = std::move(onValue)](float v) {
                                    if (fn) fn(v);
                                  },
                                  to, d);
}
TweenHandle Int(World& world, int from, int to, double d, std::function<void(int)> onValue) {
  return world.tweens().To<int>([from] { return from; },
                                [fn = std::move(onValue)](int v) {
                                  if (fn) fn(v);
                                },
                                to, d);
}
TweenHandle Float(World& world, const Object* target, std::function<float()> get,
                  std::function<void(float)> set, float to, double d) {
  return Bound<float>(world, target, std::move(get), std::move(set), to, d);
}
TweenHandle ColorTo(World& world, const Object* target, std::function<Color()> get,
                    std::function<void(Color)> set, Color to, double d) {
  return Bound<Color>(world, target, std::move(get), std::move(set), to, d);
}
TweenHandle Delay(World& world, double seconds, std::function<void()> fn) {
  // A tween from 0 to 1 with an empty setter serves as the clock. fn hangs on completion, so a
  // plain Kill before then means it never runs.
  TweenHandle h = world.tweens().To<float>([] { return 0.0f; }, [](float) {}, 1.0f, seconds);
  h.SetEase(Ease::Linear).OnComplete(std::move(fn));
  return h;
}
Sequence NewSequence(World& world) {
  return world.tweens().NewSequence();
}
// Matches tweens bound to the node itself; those bound to its components need their own call.
int Kill(const Node* target, bool complete) {
  return target ? target->world().tweens().Kill(target, complete) : 0;
}
int Kill(const Component* target, bool complete) {
  return target ? target->world().tweens().Kill(target, complete) : 0;
}
int Kill(World& world, const Object* target, bool complete) {
  return world.tweens().Kill(target, complete);
}
int KillAll(World& world, bool complete) {
  return world.tweens().KillAll(complete);
}

}  // namespace tw

}  // namespace eng
