// Tweens and sequences. A tween drives one property from its value when the tween starts (after
// its delay) to an end value over a duration with an ease; a sequence places tweens, intervals and
// callbacks on one timeline. Tweens run on game time in the World's tween phase; one created
// during a frame is first advanced in the next frame. A tween whose target is gone stops silently.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace eng {

class Node;
class Component;
class World;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class Tween {
 public:
  virtual ~Tween() = default;

  // The first cache line holds everything the per-frame step of a running tween reads before it
  // reaches the value tween's own data, which starts in the second.

  double position = 0;  // time on this tween's own timeline, delay included
  double delay = 0;
  double duration = 0;
  Ease ease = Ease::OutQuad;
  int loops() const { return loops_; }  // -1: forever
  void SetLoopCount(int n) {
    loops_ = n == 0 ? 1 : n;
    SetState(kLooping, loops_ != 1);
  }
  void SetOnUpdate(std::function<void()> fn) {
    SetState(kUpdateEvent, static_cast<bool>(fn));
    events().onUpdate = std::move(fn);
  }

 private:
  int loops_ = 1;
  uint8_t state_ = 0;

 public:
  LoopType loopType = LoopType::Restart;
  bool relative = false;  // the end value is an offset from the start value
  bool unscaled = false;  // runs on unscaled time
  bool hasLife = false;   // life is watched
  std::weak_ptr<const void> life;

  // ---- state ------------------------------------------------------------------------------
  bool started() const { return state_ & kStarted; }
  bool completed() const { return state_ & kCompleted; }
  bool killed() const { return state_ & kKilled; }
  bool playing() const { return !(state_ & kPaused); }
  bool inSequence() const { return state_ & kInSequence; }
  void SetPlaying(bool on) { SetState(kPaused, !on); }
  bool alive() const { return !(state_ & (kKilled | kCompleted)); }
  bool targetGone() const { return hasLife && life.expired(); }

  const Object* target = nullptr;
  // The callbacks live apart from what every frame reads (most tweens have none or one);
  // events() makes them on first use.
  struct Events {
    std::function<void()> onUpdate, onStart, onStepComplete, onComplete, onKill;
  };
  Events& events();

  // Delay plus all loops; infinity for endless loops.
  double FullDuration() const;
  // Moves to a time on the timeline (delay included), applying the value and raising callbacks.
  void Goto(double time);
  // Goto(position + dt). A value tween takes a short path for a frame of a running one-loop tween
  // that is past its delay and short of its end, which is what nearly every tween does nearly
  // every frame.
  virtual void Advance(double dt) { Goto(position + dt); }
  // Times closer than this count as equal: frame times are summed in floating point.
  static constexpr double kTimeSlack = 1e-6;
  // Back to the start values, as before the first update.
  virtual void Rewind();
  void Kill(bool complete);

 protected:
  enum : uint8_t {
    kStarted = 1,
    kCompleted = 2,
    kKilled = 4,
    kPaused = 8,
    kInSequence = 16,
    kLooping = 32,     // more than one loop
    kUpdateEvent = 64  // has an update callback
  };
  // Started and nothing else: one loop, running, playing, at the top level, no update callback.
  bool RunningAlone() const { return state_ == kStarted; }
  bool InsideLoop(double local) const {
    return local >= -kTimeSlack && local + kTimeSlack < duration;
  }

  virtual void Startup() = 0;
  // eased: the eased progress of the current loop (reversed on the way back of a yoyo);
  // loop: its index.
  virtual void Apply(float eased, int loop) = 0;

 private:
  friend class SequenceTween;
  void SetState(uint8_t bit, bool on) { state_ = on ? (state_ | bit) : (state_ & ~bit); }
  void Raise(std::function<void()> Events::*which);

  int loopsDone_ = 0;
  std::unique_ptr<Events> events_;
};

template <class V>
struct TweenMath {
  static V Lerp(const V& a, const V& b, float t) { return eng::Lerp(a, b, t); }
  static V Add(const V& a, const V& b) { return a + b; }
  static V Sub(const V& a, const V& b) { return a - b; }
  static V Scale(const V& a, float s) { return a * s; }
};
template <>
struct TweenMath<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) { return eng::Lerp(a, b, t); }
  static Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  }
  static Color Sub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  }
  static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};
template <>
struct TweenMath<int> {
  static int Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
  }
  static int Add(int a, int b) { return a + b; }
  static int Sub(int a, int b) { return a - b; }
  static int Scale(int a, float s) {
    return static_cast<int>(std::lround(a * static_cast<double>(s)));
  }
};

// A tween of one value through a getter and a setter.
template <class V, class Get, class Set>
class ValueTween : public Tween {
  // First, next to the base's hot members: what Apply reads.
  Set set_;
  V from_{};
  V to_{};
  Get get_;
  V end_;

 public:
  ValueTween(Get get, Set set, V end) : set_(std::move(set)), get_(std::move(get)), end_(end) {}
  // Called once at start-up with (from, to) to adjust them (shortest rotation and the like).
  void (*adjust)(V&, V&) = nullptr;

  void Advance(double dt) final {
    double time = position + dt;
    double local = time - delay;
    if (RunningAlone() && InsideLoop(local) && !targetGone()) {
      position = time;
      set_(TweenMath<V>::Lerp(
          from_, to_, EvaluateEase(ease, static_cast<float>(std::max(local, 0.0) / duration))));
      return;
    }
    Goto(time);
  }
  void Rewind() override {
    if (started()) set_(from_);
    Tween::Rewind();
  }

 protected:
  void Startup() override {
    from_ = get_();
    to_ = relative ? TweenMath<V>::Add(from_, end_) : end_;
    if (adjust) adjust(from_, to_);
  }
  void Apply(float eased, int loop) override {
    if (loopType == LoopType::Incremental && loop > 0) {
      V change = TweenMath<V>::Sub(to_, from_);
      V base = TweenMath<V>::Add(from_, TweenMath<V>::Scale(change, static_cast<float>(loop)));
      set_(TweenMath<V>::Lerp(base, TweenMath<V>::Add(base, change), eased));
    } else {
      set_(TweenMath<V>::Lerp(from_, to_, eased));
    }
  }
};

class Sequence;

// A light handle to a tween; safe to keep after the tween has ended. Setters chain.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> t) : tween_(t) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(double seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetRelative(bool relative = true);
  TweenHandle& SetUnscaled(bool unscaled = true);
  // The target that Kill(target) matches; its lifetime is watched as well.
  TweenHandle& SetTarget(const Object* target);
  // Only what Kill matches, for a tween bound to one object but killed with another (a
  // rectangle's tween answers to its node).
  TweenHandle& SetTargetKey(const Object* key);
  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnStepComplete(std::function<void()> fn);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnKill(std::function<void()> fn);

  void Pause();
  void Play();
  // Ends the tween; with complete, it first jumps to its end (end values, completion callback).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Goto(double time);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  double Elapsed() const;
  double Duration() const;
  Tween* get() const { return tween_.lock().get(); }
  std::shared_ptr<Tween> shared() const { return tween_.lock(); }

 protected:
  std::weak_ptr<Tween> tween_;
};

class SequenceTween;

class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceTween> s);
  Sequence& Append(const TweenHandle& t);
  Sequence& Join(const TweenHandle& t);
  Sequence& Insert(double at, const TweenHandle& t);
  Sequence& AppendInterval(double seconds);
  Sequence& PrependInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(double at, std::function<void()> fn);
  Sequence& JoinCallback(std::function<void()> fn);

 private:
  SequenceTween* seq() const;
};

class SequenceTween : public Tween {
 public:
  SequenceTween() { ease = Ease::Linear; }
  struct Item {
    double at = 0;
    std::shared_ptr<Tween> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  void Add(double at, std::shared_ptr<Tween> t);
  void AddCallback(double at, std::function<void()> fn);
  void Extend(double seconds) { end_ = std::max(end_, seconds); }
  void ShiftAll(double seconds);
  double end() const { return end_; }
  double lastStart() const { return lastStart_; }
  void Rewind() override;

 protected:
  void Startup() override {}
  void Apply(float eased, int loop) override;

 private:
  std::vector<Item> items_;
  double end_ = 0;
  double lastStart_ = 0;
  int lastLoop_ = 0;
};

// The tween manager of a World.
class Tweens {
 public:
  template <class V, class Get, class Set>
  TweenHandle To(Get get, Set set, V end, double duration) {
    auto t = std::make_shared<ValueTween<V, Get, Set>>(std::move(get), std::move(set), end);
    t->duration = duration;
    return Add(t);
  }
  Sequence NewSequence();
  TweenHandle Add(std::shared_ptr<Tween> t);

  // Called as a frame begins: tweens made since the last tween phase (in late update, drawing,
  // end of frame or between frames) join now, so every new tween first moves in the next frame.
  void BeginFrame();
  void Update(float dt, float unscaledDt);
  // Kills every tween whose target is target; with complete, they jump to their end first.
  int Kill(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  // Tweens still running (not in a sequence).
  int ActiveCount() const;
  bool IsTweening(const Object* target) const;

 private:
  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> pending_;  // created since the last update
  bool updating_ = false;
};

// ---- convenience tweens
// --------------------------------------------------------------------------- Tweens of a node's
// properties run on the node's world; the others name the world they run on.
namespace tw {

TweenHandle Move(Node* node, Vec3 to, double duration);
TweenHandle MoveX(Node* node, float to, double duration);
TweenHandle MoveY(Node* node, float to, double duration);
TweenHandle LocalMove(Node* node, Vec3 to, double duration);
TweenHandle LocalMoveX(Node* node, float to, double duration);
TweenHandle LocalMoveY(Node* node, float to, double duration);
TweenHandle Scale(Node* node, Vec3 to, double duration);
TweenHandle Scale(Node* node, float to, double duration);
// Rotations in Euler degrees, the shortest way round on each axis.
TweenHandle Rotate(Node* node, Vec3 toEuler, double duration);
TweenHandle LocalRotate(Node* node, Vec3 toEuler, double duration);
// A plain value: onValue receives it every update.
TweenHandle Value(World& world, float from, float to, double duration,
                  std::function<void(float)> onValue);
TweenHandle Int(World& world, int from, int to, double duration, std::function<void(int)> onValue);
// A float reached through a getter and a setter, bound to a target's lifetime.
TweenHandle Float(World& world, const Object* target, std::function<float()> get,
                  std::function<void(float)> set, float to, double duration);
TweenHandle ColorTo(World& world, const Object* target, std::function<Color()> get,
                    std::function<void(Color)> set, Color to, double duration);
// A tween that only waits; handy for delayed calls.
TweenHandle Delay(World& world, double seconds, std::function<void()> fn);
Sequence NewSequence(World& world);
// Kills the tweens of a target (a node's or a component's on their world); with complete they
// jump to their end first.
int Kill(const Node* target, bool complete = false);
int Kill(const Component* target, bool complete = false);
int Kill(World& world, const Object* target, bool complete = false);
int KillAll(World& world, bool complete = false);

}  // namespace tw

}  // namespace eng
