// The contact tools: dragged until their collider meets a part of the face, whose contact starts
// a fixed, timed sequence that swaps face-part pictures or layers, after which the tool moves on.
// The contact-lens tweezers put a lens onto each eyeball, the right one first; the brow trimmer
// takes the stray hairs off the right brow, then its second half the left brow; the face roller
// is rolled onto the fuller face outline, which then gives way to the slimmer face.
//
// Each tool's working point is its child "Tip": on contact the tool slides so that the tip sits
// on the part it touched.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "game/makeup/tools/ToolBase.h"

namespace bb {

// The contact-lens tweezers. The tool carries the chosen lens (its own picture); the lens case
// is its first child, put beside the face while the lenses go in.
class ContactLensTool : public ToolBase {
 public:
  int CameraOrtho = 9;
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void OnSelectCallback(int index);
  // A new choice after the right lens is in: the right eye gets its own iris back, so the
  // lenses go in from the right eye again.
  void ResetSide();
  void MoveIn();

  bool ready() const { return isReady; }
  int lensesPlaced() const { return FinishCounter; }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void Finish();
  void Carry(bool shown);  // the carried lens and the tweezers holding it
  eng::SpriteRenderer* Lens() const;
  void PrepareCase();

  eng::Ref<eng::Node> collider;
  eng::Ref<eng::Skeleton> LensCase;
  eng::Vec3 DragOffset;
  int FinishCounter = 0;
  bool Collided = false;
  bool isDragging = true;
  bool isReady = false;
  eng::SpritePtr originalSprite;
  eng::Vec3 rightEyeRest_;  // the right eyeball's own place, given back with its iris
  bool casePrepared_ = false;
  int generation_ = 0;  // a new choice cancels what the sequences of the old one had left
};

// What the two halves of the brow trimmer share: the drag, the contact and the half-speed
// trimming with its sound.
class BrowTrimmerBlade : public ToolBase {
 public:
  std::shared_ptr<eng::AudioClip> sound;

  bool ready() const { return isReady; }
  bool trimming() const { return Collided; }
  bool following() const { return Dragging; }

 protected:
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  virtual void Finish() = 0;
  // The brow this half works on, and the stray hairs it takes off.
  virtual TargetLayer::Layer Brow() const = 0;
  void MoveWhenCollided(eng::Node* touched);

  bool Collided = false;
  bool isDragging = true;
  eng::Vec3 DragOffset;
  bool Dragging = true;  // the tool follows the pointer until it touches the hairs
  bool isReady = false;
};

// The right brow; when it is done it hands over to the left half.
class BrowTrimmerTool : public BrowTrimmerBlade {
 public:
  eng::Ref<eng::Node> leftHalf;  // the left-brow half, a node of the template

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  // A step for each brow.
  int GetStepCount() override { return 2; }
  void MoveIn();
  void MoveOut();

 protected:
  void Finish() override;
  TargetLayer::Layer Brow() const override;
};

// The left brow; it reports the step done for the whole trimmer.
class BrowTrimmerLeft : public BrowTrimmerBlade {
 public:
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void MoveIn();
  void MoveOut();

 protected:
  void Finish() override;
  TargetLayer::Layer Brow() const override;
};

// The face-slimming roller.
class FaceRollerTool : public ToolBase {
 public:
  std::shared_ptr<eng::AudioClip> sound;
  eng::Vec3 targetScale{0.8f, 0.8f, 0.8f};

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  virtual void MoveIn();

  bool ready() const { return isReady; }
  bool dragging() const { return isDragging; }

 protected:
  void Update() override;

 private:
  void TouchCallback();

  bool isReady = false;
  eng::Vec2 offset;
  bool isDragging = false;
  eng::Ref<eng::Collider2D> thisCollider;
  eng::Ref<eng::Collider2D> targetCollider;
  eng::Vec3 targetPos{0.5f, 1.1f, 0};
};

}  // namespace bb
