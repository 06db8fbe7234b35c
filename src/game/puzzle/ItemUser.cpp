/*
 * Compares a dropped item with the wanted picture and, on a match, destroys it and passes the use
 * to the element that Start looked up. All checks come before the first change, so a refused item
 * is left as it was.
 */
#include "game/puzzle/ItemUser.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/IItemBanner.h"

namespace bb {

ENG_REGISTER(ItemUser) {
  t.Field("targetItem", &ItemUser::targetItem).Field("actImg", &ItemUser::actImg);
}

namespace {

// Separate sprite objects count as one picture when they share a non-empty name; unnamed ones
// match only as the same object.
bool SamePicture(const eng::SpritePtr& a, const eng::SpritePtr& b) {
  if (!a || !b) return false;
  return a == b || (!a->name.empty() && a->name == b->name);
}

}  // namespace

void ItemUser::Start() {
  pzgUseItem = GetComponent<PZG_UseItem>();
  if (!pzgUseItem && node()->parent()) pzgUseItem = node()->parent()->GetComponent<PZG_UseItem>();
  if (!pzgUseItem) eng::LogWarning("道具没有使用者");
}

bool ItemUser::UseItem(eng::UIImage* item) {
  PZG_UseItem* element = pzgUseItem.get();
  if (!element || element->gameState != GameState::Start || !item) return false;
  if (!targetItem || !SamePicture(targetItem->sprite, item->sprite)) return false;
  // Into the banner's scratch node first, so the banner's re-pack no longer counts it.
  eng::Node* scratch = IItemBanner::Current() ? IItemBanner::Current()->Scratch() : nullptr;
  item->node()->SetParent(scratch, true);
  world().Destroy(item->node());
  if (actImg) actImg->SetEnabled(true);
  UsingItem();
  return true;
}

void ItemUser::UsingItem() {
  if (PZG_UseItem* element = pzgUseItem.get()) element->OnUse();
}

}  // namespace bb
