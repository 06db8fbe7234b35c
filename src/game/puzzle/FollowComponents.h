// Puzzle components that place a node: following another node (tweening toward it every frame),
// following the pointer in the world, setting a node to the pointer, and tweening a node between
// two points once or back and forth for good.
#pragma once

#include "engine/base/Ease.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

// Every frame for good: faces followTarget (withFlip mirrors x) and starts a tween of x and/or y
// toward it over followTime.
class PZG__Component_Follow : public PZG__Component {
 public:
  eng::Ref<eng::Node> followTarget;
  bool followX = false;
  bool followY = false;
  float followTime = 0;
  bool withFlip = false;

  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine FollowRoutine();
  eng::Vec3 origScale{1, 1, 1};
};

// Once per activation: puts followTarget (this node when empty) at the pointer's world point,
// y clamped to [downLimit, upLimit], at depth z; updateCollider makes its colliders report anew.
class PZG__Component_FollowWorldPos : public PZG__Component {
 public:
  float z = 10;
  eng::Ref<eng::Node> followTarget;
  bool updateCollider = false;
  float upLimit = 999;
  float downLimit = -999;

  void ActiveStuff(eng::Node* node) override;
};

// Puts target at the pointer (once, or every frame with continueFollow); with tapFollow the
// target is parked off the play area while the primary button is up; rand jitters it a little.
class PZG__Component_SetPos : public PZG__Component {
 public:
  static constexpr eng::Vec3 kParked{-1, -1, 0};
  eng::Ref<eng::Node> target;
  bool continueFollow = false;
  bool rand = false;
  bool tapFollow = false;

  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine SetRoutine();
  void Step();
  bool mouseDown = false;
};

// Tweens target from moveA to moveB over moveTime; with loop it goes back and forth for good and
// never ends the element, otherwise the element ends after the leg when withEnd is set or the
// points lie farther apart than endPos.
class PZG__Component_Move : public PZG__Component {
 public:
  eng::Ref<eng::Node> target;
  eng::Ref<eng::Node> moveA;
  eng::Ref<eng::Node> moveB;
  float endPos = -1;
  float moveTime = 1;
  bool loop = false;
  bool withEnd = false;
  eng::Ease ease = eng::Ease::OutSine;

  void ActiveStuff(eng::Node* node) override;

 protected:
  // Fills the defaults only; a move does not give its node an element.
  void Awake() override;

 private:
  eng::Routine MoveRoutine();
  bool autoEnd = false;
};

}  // namespace bb
