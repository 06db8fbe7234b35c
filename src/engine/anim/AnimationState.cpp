#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Frame times add up with rounding errors (sixty steps of 1/60 s are not exactly one second), so
// a time within this fraction of a pass boundary counts as having reached it.
constexpr double kBoundarySlack = 1e-5;
// A single huge step fires the events of at most this many passes.
constexpr int64_t kMaxPassesPerStep = 1000;
// Callbacks that keep queueing zero-length entries cannot hang an update.
constexpr int kMaxSwitchesPerUpdate = 1000;

// The number of whole passes of length d in t.
int64_t PassIndex(double t, double d) {
  double q = t / d;
  double r = std::round(q);
  if (std::abs(q - r) < kBoundarySlack) return static_cast<int64_t>(r);
  return static_cast<int64_t>(std::floor(q));
}

bool Reached(double t, double end) {
  return t >= end - kBoundarySlack * std::max(1.0, end);
}

}  // namespace

bool TrackEntry::IsComplete() const {
  return Reached(trackTime, duration());
}

float TrackEntry::AnimationTime() const {
  double d = duration();
  if (d <= 0) return 0;
  if (!loop) return Reached(trackTime, d) ? static_cast<float>(d) : trackTime;
  double t = trackTime - static_cast<double>(PassIndex(trackTime, d)) * d;
  return static_cast<float>(std::clamp(t, 0.0, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), alive_(std::make_shared<bool>(true)) {}

AnimationState::~AnimationState() {
  *alive_ = false;
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  ClearTracks();
  data_ = std::move(data);
  warned_.clear();
}

TrackEntryPtr AnimationState::MakeEntry(const std::string& name, bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  entry->name_ = name;
  entry->loop = loop;
  if (const Animation* a = data_ ? data_->FindAnimation(name) : nullptr) {
    entry->animation_ = a;
    entry->keepAlive_ = data_;
    return entry;
  }
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    LogWarning("skeleton '", data_ ? data_->name() : std::string(), "' has no animation '", name,
               "'; playing an empty one");
  }
  auto empty = std::make_shared<Animation>();
  empty->name = name;
  entry->animation_ = empty.get();
  entry->keepAlive_ = empty;
  return entry;
}

TrackEntryPtr AnimationState::SetAnimation(const std::string& name, bool loop) {
  queue_.clear();
  current_ = MakeEntry(name, loop);
  startDelay_ = 0;
  return current_;
}

TrackEntryPtr AnimationState::AddAnimation(const std::string& name, bool loop, float delay) {
  auto entry = MakeEntry(name, loop);
  if (!std::isfinite(delay)) delay = 0;
  if (!current_) {
    current_ = entry;
    startDelay_ = std::max(0.0f, delay);
    return entry;
  }
  const TrackEntry& last = queue_.empty() ? *current_ : *queue_.back();
  double d = last.duration();
  double end = d;  // a queued entry starts from 0 and plays one pass before the next
  if (&last == current_.get()) {
    if (!last.loop)
      end = std::max<double>(d, last.trackTime);
    else if (d > 0)
      end = d * static_cast<double>(PassIndex(last.trackTime, d) + 1);
    else
      end = last.trackTime;
  }
  entry->delay = static_cast<float>(end + delay);
  queue_.push_back(entry);
  return entry;
}

void AnimationState::ClearTracks() {
  current_.reset();
  queue_.clear();
  startDelay_ = 0;
}

void AnimationState::Update(float dt) {
  if (!(dt > 0)) dt = 0;  // negative and NaN steps freeze
  if (current_ && startDelay_ > 0) {
    startDelay_ -= dt;
    if (startDelay_ > 0) return;
    dt = -startDelay_;
    startDelay_ = 0;
  }
  auto alive = alive_;
  for (int i = 0; current_ && i < kMaxSwitchesPerUpdate; ++i) {
    TrackEntryPtr entry = current_;  // held through the callbacks
    const TrackEntry* next = queue_.empty() ? nullptr : queue_.front().get();
    double target = double(entry->trackTime) + dt;
    bool switching = next && Reached(target, next->delay);
    float to = switching ? std::max(next->delay, entry->trackTime) : static_cast<float>(target);
    float used = to - entry->trackTime;
    if (!Advance(*entry, to) || !*alive || !switching) return;
    dt = std::max(0.0f, dt - used);
    current_ = queue_.front();
    queue_.erase(queue_.begin());
  }
}

bool AnimationState::Advance(TrackEntry& entry, float to) {
  const double d = entry.duration();
  const double from = entry.trackTime;
  entry.trackTime = to;
  const bool first = !entry.started_;
  entry.started_ = true;
  if (d <= 0) {
    // A zero-length animation is all end: once, or on every update that moves a looping one.
    if (entry.loop ? (to > from || first) : first) return FirePass(entry, 0, 0, true);
    return true;
  }
  if (!entry.loop) {
    if (Reached(from, d) && !first) return true;
    if (to <= from && !Reached(to, d)) return true;
    bool ends = Reached(to, d);
    return FirePass(entry, static_cast<float>(from), ends ? static_cast<float>(d) : to, ends);
  }
  int64_t pb = PassIndex(from, d), pa = PassIndex(to, d);
  double start = from;
  if (pa - pb > kMaxPassesPerStep) {
    pb = pa - kMaxPassesPerStep;
    start = static_cast<double>(pb) * d;
  }
  for (int64_t p = pb; p <= pa; ++p) {
    double base = static_cast<double>(p) * d;
    bool ends = p < pa;
    double a = p == pb ? std::clamp(start - base, 0.0, d) : 0.0;
    double b = ends ? d : std::clamp(double(to) - base, 0.0, d);
    if (!ends && b <= a) break;
    if (!FirePass(entry, static_cast<float>(a), static_cast<float>(b), ends)) return false;
  }
  return true;
}

// Events in [from, to) of one pass, those at its very end too when it ends, then completion.
bool AnimationState::FirePass(TrackEntry& entry, float from, float to, bool passEnds) {
  auto keep = entry.keepAlive_;  // the events live in the animation
  for (const AnimationEvent& e : entry.animation().events) {
    if (e.time < from) continue;
    if (e.time > to || (e.time == to && !passEnds)) break;
    if (!FireEvent(entry, e)) return false;
  }
  return !passEnds || FireComplete(entry);
}

bool AnimationState::FireEvent(TrackEntry& entry, const AnimationEvent& event) {
  auto alive = alive_;
  std::vector<Listener> listeners = listeners_;
  if (entry.onEvent) entry.onEvent(entry, event);
  for (auto& l : listeners) {
    if (!*alive) return false;
    if (l.event) l.event(entry, event);
  }
  return *alive && StillCurrent(entry);
}

bool AnimationState::FireComplete(TrackEntry& entry) {
  auto alive = alive_;
  std::vector<Listener> listeners = listeners_;
  if (entry.onComplete) entry.onComplete(entry);
  for (auto& l : listeners) {
    if (!*alive) return false;
    if (l.complete) l.complete(entry);
  }
  return *alive && StillCurrent(entry);
}

int AnimationState::AddCompleteListener(CompleteCallback fn) {
  listeners_.push_back({nextListener_, std::move(fn), nullptr});
  return nextListener_++;
}

int AnimationState::AddEventListener(EventCallback fn) {
  listeners_.push_back({nextListener_, nullptr, std::move(fn)});
  return nextListener_++;
}

void AnimationState::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace eng
