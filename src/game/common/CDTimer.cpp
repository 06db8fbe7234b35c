/*
 * Measures a cooldown either by adding up frame times or by comparing clock values; both queries
 * answer false while the timer is stopped.
 */
#include "game/common/CDTimer.h"

namespace bb {

void CDTimer::RestartTimer(double now) {
  startTimer = now;
  internalTimer = 0;
  isRunning = true;
}

bool CDTimer::UpdateTimer(float frameTime) {
  if (!isRunning) return false;
  internalTimer += frameTime;
  return cdTime <= internalTimer;
}

bool CDTimer::IsInCDTime(double now) {
  if (!isRunning) return false;
  if (cdTime > now - startTimer) {
    startTimer = 0;
    return true;
  }
  return false;
}

}  // namespace bb
