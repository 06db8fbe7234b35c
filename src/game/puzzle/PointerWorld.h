// The pointer as the puzzle components read it: its screen point through the main camera (x and
// y only), and the input of the component's world.
#pragma once

#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace bb {

inline const eng::Input* InputOf(eng::World& world) {
  return world.system<eng::Input>();
}

// The origin when there is no input or no main camera.
inline eng::Vec2 PointerWorldPoint(eng::World& world) {
  const eng::Input* input = InputOf(world);
  eng::Camera* cam = eng::Camera::Main(world);
  if (!input || !cam) return {};
  eng::Vec3 w = cam->ScreenToWorld(input->pointerPosition());
  return {w.x, w.y};
}

inline eng::Vec2 ScreenToWorldPoint(eng::World& world, eng::Vec2 screen) {
  eng::Camera* cam = eng::Camera::Main(world);
  if (!cam) return {};
  eng::Vec3 w = cam->ScreenToWorld(screen);
  return {w.x, w.y};
}

inline bool ButtonReleased(eng::World& world) {
  const eng::Input* input = InputOf(world);
  return input &&
         (input->GetButtonUp(eng::Input::kPrimary) || input->GetButtonUp(eng::Input::kSecondary));
}

inline bool ButtonHeld(eng::World& world) {
  const eng::Input* input = InputOf(world);
  return input &&
         (input->GetButton(eng::Input::kPrimary) || input->GetButton(eng::Input::kSecondary));
}

}  // namespace bb
