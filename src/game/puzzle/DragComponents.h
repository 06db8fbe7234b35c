// Puzzle components that follow the pointer while it is held: dragging a node (optionally bounded
// by side nodes), the drag that can be switched off for good, rotating a node by circling around
// it until it stands at a wanted angle, and scaling by a vertical drag of the secondary button.
// Each activation starts one more routine; each ends with a release in a later frame.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/paint/DragSource.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_Drag : public PZG__Component, public DragSource {
 public:
  // On release, put this component's own node back where it was at activation.
  bool releaseBack = false;
  // The node that follows the pointer (this node when empty).
  eng::Ref<eng::Node> dragObj;
  // Keep the grab offset between node and pointer.
  bool withOffset = false;
  // Optional limits: their y (down, up) and x (left, right) bound the dragged position.
  eng::Ref<eng::Node> downSide, upSide, leftSide, rightSide;
  bool isDragging = false;
  // While the pointer is away from where the drag began, OnRight every frame.
  bool moveOnRight = false;
  // On release, start the own element.
  bool releaseStartPZG = false;

  void ActiveStuff(eng::Node* node) override;
  bool IsDragging() const override { return isDragging; }

 protected:
  void Start() override;
  // Whether the drag may go on after a step (the switchable drag says no once switched off).
  virtual bool MayContinue() const { return true; }

 private:
  eng::Routine DragRoutine();
  void PlaceAtPointer();
  // The pointer in the space of the dragged node: the camera's world, or the screen for a UI node.
  eng::Vec2 PointerPoint();

  eng::Vec2 offset{0, 0};
  eng::Vec3 origPos{};
  eng::Vec3 startPos{};
};

// A drag that StopDragging() switches off for good: a running drag stops after its next step
// (without release handling, isDragging stays set), and every later drag lasts one step.
class PZG__Component_DragExt : public PZG__Component_Drag {
 public:
  void StopDragging() { isEnableDragging = false; }

 protected:
  bool MayContinue() const override { return isEnableDragging; }

 private:
  bool isEnableDragging = true;
};

// Rotates its own node about z by the angle the pointer sweeps around the node's position. With
// angleEndBool, a rotation that comes within angleRang of angleEnd (exclusive, measured the short
// way round) snaps there and
// ends the element.
class PZG__Component_DragRotate : public PZG__Component {
 public:
  eng::Ref<eng::Node> dragObj;  // kept for the scene data; the rotation is the own node's
  bool angleEndBool = false;
  float angleEnd = 180;
  bool isDragging = false;

  void ActiveStuff(eng::Node* node) override;

 protected:
  void Start() override;

 private:
  eng::Routine RotateRoutine();

  float angleRang = 5;
  eng::Vec3 origPos{};
  eng::Vec3 startPos{};
};

// Grows (or shrinks) dragObj's local scale by the pointer's vertical screen movement times k
// until the secondary button is released.
class PZG__Component_Scale : public PZG__Component {
 public:
  static constexpr float k = 0.005f;
  eng::Ref<eng::Node> dragObj;
  bool isScaling = false;

  void ActiveStuff(eng::Node* node) override;

 protected:
  void Start() override;

 private:
  eng::Routine ScaleRoutine();

  eng::Vec3 lastPos{};
};

}  // namespace bb
