// Makes the character's eyeballs look toward the tool being used.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "game/common/TargetLayer.h"

namespace bb {

class EyeFollow : public eng::Singleton<EyeFollow> {
 public:
  bool isActive = false;
  eng::Ref<eng::Node> leftEye, rightEye;
  eng::Vec3 centerPos;
  eng::Ref<eng::Camera> mainCamera;
  eng::Vec3 leftEyeOriPos, rightEyeOriPos;
  eng::Ref<eng::Node> targetGo;

  // Takes the eyeballs of the character just loaded and their resting places.
  void Init(const TargetLayer& layers);
  void StartEyeFollow(eng::Node* target);
  void EndEyeFollow();

 protected:
  void FixedUpdate() override;
};

}  // namespace bb
