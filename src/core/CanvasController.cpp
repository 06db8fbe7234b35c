/*
 * Counts each InitController call before logging it; the type is registered without any fields.
 */
#include "core/CanvasController.h"

#include "core/Fun.h"
#include "engine/ComponentRegistry.h"

namespace bb {

void CanvasController::InitController() {
  ++initCount;
  eng::LogLine(eng::LogLevel::Info, "CanvasController.InitController: configuration ready");
}

ENG_REGISTER(CanvasController) {}

}  // namespace bb
