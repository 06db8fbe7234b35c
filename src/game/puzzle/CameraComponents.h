// Puzzle components that steer a camera (focus on a node, move, zoom) and a pair of eyes that
// look toward the pointer.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

// Moves the camera's local position by the target's local x and y (taken at activation), after
// delay, over duration; the camera keeps its depth (at the pictures' depth it would see nothing).
class PZG__Component_Camera_Focus : public PZG__Component {
 public:
  eng::Ref<eng::Camera> targetCamera;
  eng::Ref<eng::Node> targetNode;
  float duration = 0.5f;
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;
};

// Moves the camera's world position to targetPos after delay, over duration.
class PZG__Component_Camera_Move : public PZG__Component {
 public:
  eng::Ref<eng::Camera> targetCamera;
  float duration = 0.5f;
  float delay = 0;
  eng::Vec3 targetPos{0, 0, -10};
  void ActiveStuff(eng::Node* node) override;
};

// Tweens the camera's orthographic size to endValue after delay, over duration.
class PZG__Component_Camera_Size : public PZG__Component {
 public:
  eng::Ref<eng::Camera> targetCamera;
  float duration = 0.5f;
  float delay = 0;
  float endValue = 5;
  void ActiveStuff(eng::Node* node) override;
};

// Once activated, every physics step moves both eyes half a unit from where they started toward
// the pointer (the direction from their midpoint).
class PZG__Component_EyeFollow : public PZG__Component {
 public:
  bool isActive = false;
  eng::Ref<eng::Node> leftEye, rightEye;
  void ActiveStuff(eng::Node* node) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Vec3 centerPos{}, leftEyeOriPos{}, rightEyeOriPos{};
};

}  // namespace bb
