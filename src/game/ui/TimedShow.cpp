/*
 * Activates the target at once and leaves a routine to hide it.
 */
#include "game/ui/TimedShow.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(TimedShow) {
  t.Field("target", &TimedShow::target)
      .Field("duration", &TimedShow::duration)
      .Method("Show", &TimedShow::Show);
}

void TimedShow::Show() {
  if (!target) return;
  target->SetActive(true);
  // Otherwise, with 1.5 s set, a second Show at 1 s would be cut short at 1.5 s instead of lasting
  // until 2.5 s.
  StopAllRoutines();
  StartRoutine(HideLater());
}

eng::Routine TimedShow::HideLater() {
  co_await eng::Wait(duration);
  if (target) target->SetActive(false);
}

}  // namespace bb
