#include "game/puzzle/PZG_UseItem.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

bool PZG_UseItem::OnUse() {
  if (gameState != GameState::Start) return false;
  PZG_End();
  return true;
}

ENG_REGISTER(PZG_UseItem) {
  t.Base<PZG_Base>().Method("OnUse", &PZG_UseItem::UseMessage);
}

}  // namespace bb
