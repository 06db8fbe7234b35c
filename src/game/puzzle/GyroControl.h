// The device-motion source of the story levels: it turns the gyroscope's attitude into the
// orientation of its own node (inside a container it creates, turned so that a phone held upright
// gives the node an upright pose) and tests the accelerometer for shakes every frame. The tilt
// components read the node's up and right directions; the shake component reads and clears
// `shaked`.
//
// The shake test keeps its low-pass filter factor at 0, so it compares the raw acceleration with
// the threshold: a squared length of at least 1.5 g² (about 1.22 g). Gravity alone is 1 g in
// every pose, so tilting or turning the phone over never reads as a shake (the levels ask for
// both), while an ordinary shake of the hand swings well past 1.22 g. A filtered test (gravity
// taken out over a second) would also fire when the phone is turned over quickly.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"

namespace bb {

class GyroControl : public eng::Singleton<GyroControl> {
 public:
  static constexpr const char* kContainerName = "Gyro Container";

  // Set by the shake test, cleared by the shake component.
  bool shaked = false;

  bool gyroEnabled() const { return gyroEnabled_; }
  float lastShakeTime() const { return lastShakeTime_; }
  // Squared acceleration (less the filtered value) that counts as a shake, in g².
  float shakeThreshold() const { return shakeDetectionThreshold_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShakeTest();

  bool gyroEnabled_ = false;
  eng::Ref<eng::Node> cameraContainer_;
  eng::Quat rot_{};
  float shakeDetectionThreshold_ = 1.5f;
  float lowPassFilterFactor_ = 0;
  eng::Vec3 lowPassValue_{};
  float lastShakeTime_ = 0;
};

}  // namespace bb
