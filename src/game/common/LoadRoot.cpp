/*
 * Registers the anchor; the empty body lists no fields or methods.
 */
#include "game/common/LoadRoot.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(LoadRoot) {}

}  // namespace bb
