/*
 * Registers LoadRoot with the component registry, exposing no fields or properties.
 */
#include "core/LoadRoot.h"

#include "engine/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(LoadRoot) {}

}  // namespace bb
