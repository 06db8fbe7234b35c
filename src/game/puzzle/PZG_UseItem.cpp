/*
 * An item counts only while the element is in Start; a use outside it returns false and changes
 * nothing.
 */
#include "game/puzzle/PZG_UseItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/puzzle/ItemUser.h"

namespace bb {

bool PZG_UseItem::OnUse() {
  if (gameState != GameState::Start) return false;
  PZG_End();
  return true;
}

void PZG_UseItemAllChildren::Start() {
  PZG_UseItem::Start();
  allItemUser.clear();
  for (ItemUser* user : node()->GetComponentsInChildren<ItemUser>(true))
    allItemUser.emplace_back(user);
}

bool PZG_UseItemAllChildren::OnUse() {
  if (gameState != GameState::Start) return false;
  ++usedCount_;
  // Tested right after the increment: with two item users the second accepted use ends the
  // element.
  if (usedCount_ == static_cast<int>(allItemUser.size())) PZG_End();
  return true;
}

ENG_REGISTER(PZG_UseItem) {
  t.Base<PZG_Base>().Method("OnUse", &PZG_UseItem::UseMessage);
}

ENG_REGISTER(PZG_UseItemAllChildren) {
  t.Base<PZG_UseItem>();
}

}  // namespace bb
