// Skeletal animations on a node, in the world (SkeletonAnimation) and in the UI
// (SkeletonGraphic), with one API. The data (SkeletonData) keys the transforms and pictures of
// child nodes by path; the current entry of track 0 is advanced on game time in Update, scaled by
// timeScale (0 freezes it), and its pose is written to those children: position, rotation and
// scale in their local space, pictures through the SpriteSwapTarget of their components. A child
// the current animation does not key returns to its setup pose: its transform when the data was
// bound, its picture from the skin.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"

namespace eng {

class SpriteSwapTarget;

class Skeleton : public Component {
 public:
  float timeScale = 1;
  bool loop = false;        // of the animation named in the document
  std::string initialSkin;  // applied when the data is bound

  // ---- data -------------------------------------------------------------------------------
  const std::string& skeletonDataName() const { return dataName_; }
  // By resource name; a missing or damaged resource is an empty skeleton (with a warning).
  void SetSkeletonData(const std::string& resourceName);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData& data() const { return *data_; }
  bool HasAnimation(std::string_view name) const { return data_->FindAnimation(name) != nullptr; }
  const Animation* FindAnimation(std::string_view name) const { return data_->FindAnimation(name); }
  // Seconds; 0 for an unknown animation (which plays as an empty one).
  float AnimationDuration(std::string_view name) const {
    const Animation* a = FindAnimation(name);
    return a ? a->duration : 0;
  }

  // ---- track 0 ----------------------------------------------------------------------------
  // Only track 0 exists: other tracks log a warning and return nullptr.
  TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
  TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTracks();
  TrackEntry* current() const { return state_.current(); }
  // The current entry's animation, "" when nothing plays (before waking: the one to play).
  std::string animationName() const;
  // Plays the animation on track 0, looping as `loop` (before waking: when it wakes).
  void SetAnimationName(const std::string& name);
  // Completion and event listeners for every entry.
  AnimationState& state() { return state_; }

  // ---- skins and pose ---------------------------------------------------------------------
  // An unknown skin logs a warning and keeps the current one. Puts the children back to the
  // setup pose and shows the current animation's pose at once.
  void SetSkin(const std::string& name);
  const std::string& skin() const { return skin_; }
  void SetToSetupPose();
  // Writes the current entry's pose to the children now.
  void ApplyPose();

 protected:
  Skeleton();
  void Awake() override;
  void Update() override;
  // "SkeletonAnimation" or "SkeletonGraphic", for messages.
  virtual const char* kind() const = 0;

 private:
  struct Bone {
    const SkeletonData::Target* target = nullptr;
    Ref<Node> node;
    Vec3 restPosition, restEuler, restScale;
    std::optional<std::string> setupSprite;  // from the skin; none = leave the picture alone
    std::optional<std::string> shown;        // the picture last swapped in
    const BoneTimeline* timeline = nullptr;  // of the posed entry's animation
  };
  void Bind();
  void Unbind();
  void PrepareSkin();
  void ShowSprite(Bone& bone, const std::string& sprite);
  void PoseBone(Bone& bone, float time);
  bool CheckTrack(int track) const;

  std::string dataName_;
  std::shared_ptr<const SkeletonData> data_;
  AnimationState state_;
  std::vector<Bone> bones_;
  TrackEntryPtr posedEntry_;  // the entry the bones' timelines belong to
  std::string skin_;
  std::string pendingAnimation_;  // named in the document, played when the node wakes
  bool awake_ = false;
};

class SkeletonAnimation final : public Skeleton {
 protected:
  const char* kind() const override { return "SkeletonAnimation"; }
};

// The same animations on UI nodes: child positions are in the canvas's units.
class SkeletonGraphic final : public Skeleton {
 protected:
  const char* kind() const override { return "SkeletonGraphic"; }
};

}  // namespace eng
