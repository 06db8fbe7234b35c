// The pull-to-fill tools: dragged onto a spot, they grip it on contact, and then the player has
// to keep pulling. A progress ring on the tool fills during the frames in which the pointer is
// held more than half a unit up or down from where the current pull started; when it is full the
// spot is done. The nose-hair tweezers pull the right and the left nose hair; the double-eyelid
// stick presses a crease into the right and then the left upper lid.
//
// The pull reference is taken where the tool grips the spot (when the pointer is still held from
// the drag) and again at every later press, so every spot needs a real pull; releasing ends the
// pull, and a pause (back within half a unit, or released) freezes the ring and the animations
// without losing what was pulled.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/FilledSprite.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/makeup/tools/ToolSupport.h"

namespace bb {

class PullTool : public ToolBase {
 public:
  float BarRotateSpeed = 1;  // seconds of pulling per spot

  bool ready() const { return isReady; }
  bool collided() const { return Collided; }
  float pulled() const { return countSum; }
  float ringFill() const;
  // The pull test: true in a frame in which the pointer is held far enough from the reference.
  bool OnDrag();

 protected:
  eng::Ref<eng::Node> UIbar;  // the progress ring: the tool's first child
  eng::Ref<eng::Node> collider;
  eng::Vec3 DragOffset;
  tools::PullGauge pull{{0, 1300}};
  bool Collided = false;
  bool isDragging = true;
  bool OnDragging = false;  // pulling has begun: every later press records a reference
  float countSum = 0;
  bool isReady = false;

  // A press (off the interface where asked): starts dragging and, once pulling has begun, a
  // new pull reference.
  void RecordPositionWhenTap(bool testUI);
  // The pull reference at the pointer now, when it is held (the grip on contact).
  void GripReference();
  void Drag();
  void ResetCountSum();
  // Fills the ring by the share pulled so far (the fill of the frame before this one's pull).
  void ShowPullProgress();
  void ShowRingBackground(bool shown);
  eng::FilledSprite* Ring() const;
};

// The nose-hair tweezers.
class TweezersTool : public PullTool {
 public:
  int CameraOrtho = 9;
  std::shared_ptr<eng::AudioClip> sound_pluck;  // the hair comes out
  std::shared_ptr<eng::AudioClip> sound_grip;   // the tweezers grip

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  // A step for each of the two nose hairs.
  int GetStepCount() override { return 2; }
  void MoveIn();

 protected:
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void Finish();
  void MoveWhenCollided(float x, float y);
  eng::Skeleton* TouchedHair() const;

  eng::Ref<eng::Skeleton> NoseHairRight, NoseHairLeft;
  int finishCount = 0;
};

// The double-eyelid stick.
class DoubleEyelidTool : public PullTool {
 public:
  int CameraOrtho = 9;
  std::shared_ptr<eng::AudioClip> sound;  // the crease is pressed in

  DoubleEyelidTool() { pull.gripping = true; }
  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  void MoveIn();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void DoAction();
  void Finish();
  void PrepareCreases();

  eng::Ref<eng::Skeleton> ToolAnimation;
  int FinishCounter = 0;
  eng::Ref<eng::Node> CreaseRight, CreaseLeft;
  bool creasesReady_ = false;
};

}  // namespace bb
