// Vibration behind one global switch.
#pragma once

#include "engine/scene/Routine.h"

namespace bb {

class Vibration {
 public:
  static inline bool VibrateOn = true;

  static void VibrateOnce();    // 50 ms
  static void VibrateOnDrag();  // 30 ms
  // 30 ms every 0.02 s while a single-precision timer stays below duration.
  static eng::Routine VibrateAuto(float duration);
  static void SetVibrationOnOff(bool on) { VibrateOn = on; }
};

}  // namespace bb
