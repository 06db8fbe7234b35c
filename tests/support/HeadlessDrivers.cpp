// Every test process runs on the headless drivers, however it is started (ctest, by hand, a
// debugger): SDL's offscreen video and dummy audio, and Mesa's software rasteriser drawing on the
// calling thread with no shader disk cache. Rasteriser, compute and cache threads would still be
// alive at exit, where the leak checker has to stop every thread to scan it, and parallel test
// processes would each start a pool of them.
#include <cstdlib>

namespace {

bool SetHeadlessDrivers() {
  // A value already set wins, so a developer can try another driver by hand.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("LP_NUM_THREADS", "0", 0);
  return true;
}

[[maybe_unused]] const bool kHeadlessDrivers = SetHeadlessDrivers();

}  // namespace
