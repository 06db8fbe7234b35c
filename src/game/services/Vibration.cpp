#include "game/services/Vibration.h"

#include "game/platform/CommonUtils.h"

namespace bb {

void Vibration::VibrateOnce() {
  if (VibrateOn) CommonUtils::Vibrator(50);
}

void Vibration::VibrateOnDrag() {
  if (VibrateOn) CommonUtils::Vibrator(30);
}

eng::Routine Vibration::VibrateAuto(float duration) {
  if (!VibrateOn) co_return;
  // The timer is a float on purpose: the pulse count follows its rounding (0.1 s gives six).
  for (float timer = 0; timer < duration; timer += 0.02f) {
    CommonUtils::Vibrator(30);
    co_await eng::Wait(0.02);
  }
}

}  // namespace bb
