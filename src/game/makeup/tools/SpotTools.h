// The spot tools treat three marked spots on the face one after another and count each spot as a
// step of the title. The markers are the first three children of the tool's template: each has a
// trigger collider, its own drawing and an ItemInfo naming the face layer it stands for; the tool
// moves them onto the face when it starts.
//
// The acne tool pricks three pimples with a needle (hold on each), then turns into an extractor
// ring and squeezes each of them (pull on each), leaving a small pit. The concealer dabs a patch
// on three spots. The blender follows the concealer: holding a finger anywhere fades the patches
// into one blended layer.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/makeup/tools/ToolSupport.h"

namespace bb {

// The acne tool: a needle for the first three contacts, the extractor ring for the next three.
class PimpleTool : public ToolBase {
 public:
  eng::Ref<eng::Node> UIbar;   // the progress ring, a radially filled sprite
  float BarRotateSpeed = 1;    // seconds per spot
  bool BarAutoRotate = false;  // the needle also counts without holding
  bool BarDisplay = true;      // the ring shows the progress
  std::string RingAsset;       // animation data of the extractor ring
  eng::MaterialPtr RingMaterial;
  std::shared_ptr<eng::AudioClip> sound;  // a spot is done

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  // Each of the three pimples is pricked, then squeezed: a step each.
  int GetStepCount() override { return 6; }
  virtual void MoveIn();
  void RecordPositionWhenTap();
  void UIBarProgressing();
  void UIBarDisplay();
  bool OnDrag();
  void Drag();
  void Finish();
  void Finish_2();
  void HideCircle();
  void MoveWhenCollided_Needle();
  void MoveWhenCollided_Ring();
  void ToolChange();
  void ResetCountSum();

  bool ready() const { return isReady; }
  bool collided() const { return Collided; }
  bool ringPhase() const { return OnDragging; }
  int finishCounter() const { return FinishCounter; }
  float counted() const { return countSum; }
  eng::Node* touched() const { return collider.get(); }

 protected:
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  float RingFill() const;

  eng::Ref<eng::Skeleton> NeedleAnimation;
  eng::Ref<eng::Node> collider;  // the marker touched
  eng::Vec3 DragOffset;
  tools::PullGauge pull{{0, -1300}};  // the ring phase's pull test
  int FinishCounter = 0;              // contacts: 1-3 needle, 4-6 ring
  bool Collided = false;
  bool isDragging = true;
  bool OnDragging = false;  // the ring phase
  bool isReady = false;
  float countSum = 0;
  bool AnimationDisplayed = false;
  std::vector<eng::Ref<eng::SpriteRenderer>> Circles;  // the markers' ring sprites
  std::vector<eng::Ref<eng::Collider2D>> colliders;    // the markers' colliders
};

// The concealer: each contact with a marker dabs for a second and reveals its patch.
class ConcealerTool : public ToolBase {
 public:
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  int GetStepCount() override { return 3; }
  virtual void MoveIn();
  void RecordPositionWhenTap();
  void Drag();
  void DoAction();

  bool ready() const { return isReady; }
  bool collided() const { return Collided; }
  int finishCounter() const { return FinishCounter; }

 protected:
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  eng::Vec3 DragOffset;
  bool isReady = false;
  bool isDragging = true;
  eng::Ref<eng::Node> collider;
  bool Collided = false;
  int FinishCounter = 0;
  std::vector<eng::Ref<eng::Node>> ConcealerAreas;  // the concealer patches
  std::vector<eng::Ref<eng::Node>> Circles;         // the markers
};

// The concealer blender: a hand that blends while the player holds a finger on the screen.
class ConcealerBlenderTool : public ToolBase {
 public:
  float countTime = 2;  // seconds of holding needed
  std::shared_ptr<eng::AudioClip> sound;

  void InitTool(ToolHost& host, const std::vector<std::any>& info) override;
  float counted() const { return countsum; }

 protected:
  void Update() override;

 private:
  void SetBlend(float share);

  eng::Ref<eng::Skeleton> HandAnimation;
  float countsum = 0;
  bool done_ = false;
  bool grabbed_ = false;  // the press took the sponge: it follows the finger
  eng::Vec3 grabOffset_;  // sponge - pointer at the press
};

}  // namespace bb
