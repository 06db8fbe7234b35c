// A cooldown timer record. The owner hands in the clock: RestartTimer and IsInCDTime take the
// current game time, UpdateTimer the frame time.
#pragma once

#include <functional>

namespace bb {

class CDTimer {
 public:
  float cdTime = 15;  // seconds
  float internalTimer = 0;
  std::function<void()> callback;  // not called by the timer
  bool isRunning = false;

  void RestartTimer(double now);
  void ResetTimer() { isRunning = false; }
  // Adds a frame; true once the summed frame times reach cdTime.
  bool UpdateTimer(float frameTime);
  // True while less than cdTime has passed since the restart.
  bool IsInCDTime(double now);

 private:
  double startTimer = 0;
};

}  // namespace bb
