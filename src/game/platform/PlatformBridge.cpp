/*
 * Keeps the installed bridge in a function-local static; Instance lends a raw pointer, null until
 * Install is called.
 */
#include "game/platform/PlatformBridge.h"

namespace bb {

namespace {
std::shared_ptr<PlatformBridge>& Slot() {
  static std::shared_ptr<PlatformBridge> bridge;
  return bridge;
}
}  // namespace

PlatformBridge* PlatformBridge::Instance() {
  return Slot().get();
}

void PlatformBridge::Install(std::shared_ptr<PlatformBridge> bridge) {
  Slot() = std::move(bridge);
}

}  // namespace bb
