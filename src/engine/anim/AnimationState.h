// The time bookkeeping of a skeletal animation's track 0: the current entry, the entries queued
// after it, completion and named-event callbacks. It knows nothing of nodes; the skeleton
// components sample the current entry's pose from it.
//
// Completion fires each time a non-looping entry reaches its end and at the end of every pass of
// a looping one; events fire once per pass at their time, however large the step. Callbacks may
// set, queue or clear animations: the rest of that step is then dropped, and the new entry starts
// advancing with the next update.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace eng {

class TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;
using CompleteCallback = std::function<void(TrackEntry&)>;
using EventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

class TrackEntry {
 public:
  const std::string& animationName() const { return name_; }
  const Animation& animation() const { return *animation_; }
  bool loop = false;
  // Seconds since this entry started playing (keeps growing past the end); settable, e.g. to
  // resume a loop where it was.
  float trackTime = 0;
  // For a queued entry: the previous entry's track time at which this one starts.
  float delay = 0;

  float duration() const { return animation_->duration; }
  // Reached its end at least once (a non-looping entry holds its last pose from then on).
  bool IsComplete() const;
  // The time within the animation that the pose shows.
  float AnimationTime() const;

  // Called before the state's own listeners.
  CompleteCallback onComplete;
  EventCallback onEvent;

 private:
  friend class AnimationState;
  std::string name_;
  const Animation* animation_ = nullptr;
  std::shared_ptr<const void> keepAlive_;  // the data (or the stand-in) the animation lives in
  bool started_ = false;                   // a zero-length entry completes on its first update
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Drops the entries; the new data serves later calls.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* data() const { return data_.get(); }

  // Replaces the current entry (and drops the queue). An unknown name logs a warning once and
  // plays an empty animation of that name, which completes at once, so waiting code goes on.
  TrackEntryPtr SetAnimation(const std::string& name, bool loop);
  // Queues after the last entry: it starts delay seconds after that entry's end (the end of the
  // pass in progress for a looping current entry); with nothing playing it starts after delay.
  TrackEntryPtr AddAnimation(const std::string& name, bool loop, float delay);
  void ClearTracks();

  TrackEntry* current() const { return current_.get(); }
  TrackEntryPtr currentPtr() const { return current_; }
  const std::vector<TrackEntryPtr>& queue() const { return queue_; }

  // Advances by dt seconds of animation time (already scaled; negative counts as 0).
  void Update(float dt);

  // Listeners for every entry; the id removes them.
  int AddCompleteListener(CompleteCallback fn);
  int AddEventListener(EventCallback fn);
  void RemoveListener(int id);

 private:
  TrackEntryPtr MakeEntry(const std::string& name, bool loop);
  // Moves one entry's track time to `to`, firing what it passes; false when a callback replaced
  // or cleared the entry (or deleted this state).
  bool Advance(TrackEntry& entry, float to);
  bool FirePass(TrackEntry& entry, float from, float to, bool passEnds);
  bool FireComplete(TrackEntry& entry);
  bool FireEvent(TrackEntry& entry, const AnimationEvent& event);
  bool StillCurrent(const TrackEntry& entry) const { return current_.get() == &entry; }

  std::shared_ptr<const SkeletonData> data_;
  TrackEntryPtr current_;
  float startDelay_ = 0;  // time before an entry added to an empty track starts
  std::vector<TrackEntryPtr> queue_;
  struct Listener {
    int id;
    CompleteCallback complete;
    EventCallback event;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  std::shared_ptr<bool> alive_;  // a callback may delete the owner of this state
  std::vector<std::string> warned_;
};

}  // namespace eng
