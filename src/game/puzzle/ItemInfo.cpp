/*
 * Registers the item's three value fields by name with the engine's component registry.
 */
#include "game/puzzle/ItemInfo.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(ItemInfo) {
  t.Field("intValue", &ItemInfo::intValue)
      .Field("stringValue", &ItemInfo::stringValue)
      .Field("vecValue", &ItemInfo::vecValue);
}

}  // namespace bb
