/*
 * Registers four puzzle components with their scene fields and gives them their behaviour. The
 * three camera components act once per activation: they build a tween and hand it to a shared
 * helper that puts it behind the delay. The eye component works differently: Start stores the
 * resting positions, activation sets a flag, and the physics step then places the eyes from those
 * stored positions.
 */
#include "game/puzzle/CameraComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/puzzle/PointerWorld.h"

namespace bb {

ENG_REGISTER(PZG__Component_Camera_Focus) {
  t.Base<PZG__Component>()
      .Field("targetCamera", &PZG__Component_Camera_Focus::targetCamera)
      .Field("targetNode", &PZG__Component_Camera_Focus::targetNode)
      .Field("duration", &PZG__Component_Camera_Focus::duration)
      .Field("delay", &PZG__Component_Camera_Focus::delay);
}
ENG_REGISTER(PZG__Component_Camera_Move) {
  t.Base<PZG__Component>()
      .Field("targetCamera", &PZG__Component_Camera_Move::targetCamera)
      .Field("duration", &PZG__Component_Camera_Move::duration)
      .Field("delay", &PZG__Component_Camera_Move::delay)
      .Field("targetPos", &PZG__Component_Camera_Move::targetPos);
}
ENG_REGISTER(PZG__Component_Camera_Size) {
  t.Base<PZG__Component>()
      .Field("targetCamera", &PZG__Component_Camera_Size::targetCamera)
      .Field("duration", &PZG__Component_Camera_Size::duration)
      .Field("delay", &PZG__Component_Camera_Size::delay)
      .Field("endValue", &PZG__Component_Camera_Size::endValue);
}
// isActive is a registered field, so scene data can have the eyes following without an activation.
// The resting positions are left out because Start works them out.
ENG_REGISTER(PZG__Component_EyeFollow) {
  t.Base<PZG__Component>()
      .Field("isActive", &PZG__Component_EyeFollow::isActive)
      .Field("leftEye", &PZG__Component_EyeFollow::leftEye)
      .Field("rightEye", &PZG__Component_EyeFollow::rightEye);
}

namespace {

// Waits delay, then runs the tween made now (its start value is read when it begins to move).
// The sequence is the camera node's, so that stopping what moves the camera stops it too.
void AfterDelay(eng::Camera& cam, float delay, eng::TweenHandle tween) {
  auto seq = eng::tw::NewSequence(cam.world());
  seq.AppendInterval(delay).Append(tween);
  seq.SetTarget(cam.node());
}

}  // namespace

// The target's local position is used as an offset, not a destination. A camera at (1, 2, -10)
// with a target at (3, -1, 0) ends at (4, 1, -10); activated again from there, it would go on to
// (7, 0, -10).
void PZG__Component_Camera_Focus::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!targetCamera || !targetNode) return;
  eng::Node* cam = targetCamera->node();
  const eng::Vec3 c = cam->localPosition(), t = targetNode->localPosition();
  AfterDelay(*targetCamera, delay, eng::tw::LocalMove(cam, {c.x + t.x, c.y + t.y, c.z}, duration));
}

void PZG__Component_Camera_Move::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!targetCamera) return;
  AfterDelay(*targetCamera, delay, eng::tw::Move(targetCamera->node(), targetPos, duration));
}

// Both lambdas hold the bare camera pointer, so the tween must not outlive the camera.
void PZG__Component_Camera_Size::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::Camera* cam = targetCamera.get();
  if (!cam) return;
  AfterDelay(*cam, delay,
             eng::tw::Float(
                 world(), cam, [cam] { return cam->orthographicSize; },
                 [cam](float v) { cam->orthographicSize = v; }, endValue, duration));
}

void PZG__Component_EyeFollow::Start() {
  if (leftEye) leftEyeOriPos = leftEye->position();
  if (rightEye) rightEyeOriPos = rightEye->position();
  centerPos = (leftEyeOriPos + rightEyeOriPos) * 0.5f;
}

void PZG__Component_EyeFollow::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  isActive = true;
}

// The offset is added to the stored start, never to the current position, so it does not build up
// from step to step. With the midpoint at (0, 0) and the pointer at (3, 4), the direction is (0.6,
// 0.8) and the offset (0.3, 0.4). Both eyes get the same offset, so they stay parallel, and their
// depth is unchanged.
void PZG__Component_EyeFollow::FixedUpdate() {
  if (!isActive) return;
  const eng::Vec2 p = PointerWorldPoint(world());
  const eng::Vec2 d = (p - eng::Vec2{centerPos.x, centerPos.y}).Normalized() * 0.5f;
  if (leftEye) leftEye->SetPosition(leftEyeOriPos + eng::Vec3{d.x, d.y, 0});
  if (rightEye) rightEye->SetPosition(rightEyeOriPos + eng::Vec3{d.x, d.y, 0});
}

}  // namespace bb
