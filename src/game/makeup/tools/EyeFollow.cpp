/*
 * Shifts both eyeballs from their resting places towards a target on the fixed update. Init
 * records the eyes and those places, so it has to run before StartEyeFollow; EndEyeFollow puts the
 * eyes back. A missing eye is skipped.
 */
#include "game/makeup/tools/EyeFollow.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace bb {

ENG_REGISTER(EyeFollow) {
  t.Field("isActive", &EyeFollow::isActive);
}

void EyeFollow::Init(const TargetLayer& layers) {
  mainCamera = eng::Ref<eng::Camera>(eng::Camera::Main(world()));
  rightEye = layers.eyeballRight ? eng::Ref<eng::Node>(layers.eyeballRight->node())
                                 : eng::Ref<eng::Node>();
  leftEye =
      layers.eyeballLeft ? eng::Ref<eng::Node>(layers.eyeballLeft->node()) : eng::Ref<eng::Node>();
  leftEyeOriPos = leftEye ? leftEye->localPosition() : eng::Vec3{};
  rightEyeOriPos = rightEye ? rightEye->localPosition() : eng::Vec3{};
  centerPos = (leftEyeOriPos + rightEyeOriPos) * 0.5f;
  isActive = false;
}

void EyeFollow::StartEyeFollow(eng::Node* target) {
  targetGo = eng::Ref<eng::Node>(target);
  isActive = true;
}

void EyeFollow::EndEyeFollow() {
  isActive = false;
  if (leftEye) leftEye->SetLocalPosition(leftEyeOriPos);
  if (rightEye) rightEye->SetLocalPosition(rightEyeOriPos);
}

void EyeFollow::FixedUpdate() {
  if (!isActive || !targetGo) return;
  // The target's world position against the mean of the eyes' local positions, as recorded.
  eng::Vec3 d = (targetGo->position() - centerPos).Normalized();
  eng::Vec3 offset = d * 0.3f;
  // The shift is 0.3 long before this limit: a direction of (0.6, 0.8) gives (0.18, 0.24), cut to
  // (0.18, 0.1).
  offset.y = std::clamp(offset.y, -0.1f, 0.1f);
  // Adding to the resting place, not the present one, keeps the shift from growing step by step.
  if (leftEye) leftEye->SetLocalPosition(leftEyeOriPos + offset);
  if (rightEye) rightEye->SetLocalPosition(rightEyeOriPos + offset);
}

}  // namespace bb
