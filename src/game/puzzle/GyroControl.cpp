/*
 * Turns the gyroscope's attitude into the node's local rotation every frame, then tests the
 * accelerometer for a shake. A shake stays latched in `shaked` until another piece clears it.
 */
#include "game/puzzle/GyroControl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/GameLog.h"

namespace bb {

ENG_REGISTER(GyroControl) {
  t.Field("shaked", &GyroControl::shaked);
}

void GyroControl::Start() {
  eng::Node* own = node();
  eng::Node* container = world().CreateNode(kContainerName, own->parent());
  container->SetPosition(own->position());
  own->SetParent(container, true);
  container->SetEulerAngles({90, 90, 0});
  cameraContainer_ = container;
  rot_ = {0, 0, 1, 0};
  eng::Input* input = world().system<eng::Input>();
  if (input) input->SetGyroEnabled(true);
  gyroEnabled_ = true;
}

void GyroControl::Update() {
  const eng::Input* input = world().system<eng::Input>();
  if (!input) return;
  if (gyroEnabled_) node()->SetLocalRotation(input->gyroAttitude() * rot_);
  ShakeTest();
}

void GyroControl::ShakeTest() {
  // Relies on Update having found the input system; there is no check here.
  const eng::Vec3 a = world().system<eng::Input>()->acceleration();
  const float f = std::clamp(lowPassFilterFactor_, 0.0f, 1.0f);
  // With a factor of 0 the filtered value stays at zero and d equals a; a factor of 1 would make d
  // zero, so no shake would ever register.
  lowPassValue_ += (a - lowPassValue_) * f;
  const eng::Vec3 d = a - lowPassValue_;
  if (eng::Vec3::Dot(d, d) >= shakeThreshold()) {
    lastShakeTime_ = static_cast<float>(world().time());
    GameLog::Log("Shake event detected at time " + std::to_string(lastShakeTime_));
    shaked = true;
  }
}

}  // namespace bb
