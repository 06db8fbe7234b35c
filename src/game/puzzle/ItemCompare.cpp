/*
 * Exposes the sprite a piece is compared by to the registry.
 */
#include "game/puzzle/ItemCompare.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(ItemCompare) {
  t.Field("compare", &ItemCompare::compare);
}

}  // namespace bb
