/*
 * Moves a dragged item picture with the pointer and settles what it lands on. Drag events place
 * the node, then DropTest asks physics what the item's trigger box overlaps and stops at the first
 * hit that combines with the item or takes it. A success ends in BannerReset, which has GamingUI
 * lay the items out again. The node's resting place is the origin of its parent, so going back
 * only means zeroing the local position.
 */
#include "game/story/ItemContainer.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/ItemUser.h"
#include "game/story/GamingUI.h"
#include "game/story/StoryHookComponents.h"
#include "game/story/StoryLevelRoot.h"

namespace bb {

ENG_REGISTER(ItemContainer) {
  t.Field("useItemOnDrag", &ItemContainer::useItemOnDrag);
}

namespace {

// A null sprite matches nothing, not even another null, so an item without a picture never
// combines. Two separate sprite objects count as the same picture when they share a non-empty
// name.
bool SameSprite(const eng::SpritePtr& a, const eng::SpritePtr& b) {
  if (!a || !b) return false;
  return a == b || (!a->name.empty() && a->name == b->name);
}

int IndexOf(const std::vector<eng::SpritePtr>& list, const eng::SpritePtr& s) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameSprite(list[i], s)) return static_cast<int>(i);
  return -1;
}

}  // namespace

void ItemContainer::Start() {
  Prepare();
}

// Called from Start and again by DropTest, so a drop works whichever comes first. myCol is set
// last and marks the setup as done.
void ItemContainer::Prepare() {
  if (myCol) return;
  myImg = GetComponent<eng::UIImage>();
  auto* col = GetComponent<eng::BoxCollider2D>();
  if (!col) col = node()->AddComponent<eng::BoxCollider2D>();
  col->SetTrigger(true);
  // The box covers 60% of the rect on each axis, so a 100 by 100 item tests only its middle 60 by
  // 60.
  if (auto* rect = GetComponent<eng::RectTransform>()) col->SetSize(rect->size() * 0.6f);
  myCol = col;
}

void ItemContainer::FollowPointer(const eng::PointerEventData& e) {
  // The banner lives on a screen-space canvas, whose world space is the screen.
  node()->SetPosition({e.position.x, e.position.y, 0});
}

void ItemContainer::OnBeginDrag(const eng::PointerEventData& e) {
  FollowPointer(e);
}

void ItemContainer::OnDrag(const eng::PointerEventData& e) {
  FollowPointer(e);
  if (useItemOnDrag) DropTest();
}

void ItemContainer::OnEndDrag(const eng::PointerEventData&) {
  DropTest();
  node()->SetLocalPosition({0, 0, 0});
}

bool ItemContainer::DropTest() {
  Prepare();
  auto* physics = world().system<eng::Physics>();
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  if (!physics || !myCol || !myImg) return false;
  // The drag has just moved the node, so the colliders must catch up before the overlap query.
  physics->SyncTransforms();
  for (eng::Collider2D* hit :
       physics->OverlapCollider(*myCol, 10, eng::QueryFilter::Everything())) {
    eng::Node* other = hit->node();
    auto* otherImg = other->GetComponent<eng::UIImage>();
    if (!otherImg || other == node()) continue;
    if (other->GetComponent<ItemContainer>()) {
      if (!level) continue;
      // The table keeps the two halves of a pair side by side: indices 4 and 5 both give pair 2,
      // while 5 and 6 give 2 and 3 and do not combine.
      int i = IndexOf(level->itemsCombineArr, otherImg->sprite);
      int j = IndexOf(level->itemsCombineArr, myImg->sprite);
      // A pair of two equal pictures finds the same index for both halves, and combines too.
      if (i < 0 || j < 0 || i / 2 != j / 2) continue;
      int p = i / 2;
      other->SetParent(nullptr, true);
      world().Destroy(other);
      // Either result table may be shorter than the pair table, so each is checked on its own;
      // with no result picture the dragged item keeps its old one.
      if (p < static_cast<int>(level->itemsCombineFinalArr.size()))
        myImg->sprite = level->itemsCombineFinalArr[p];
      if (p < static_cast<int>(level->itemsCombineFinalOncallArr.size()))
        if (PZG_Base* call = level->itemsCombineFinalOncallArr[p].get()) call->OnCall(node());
      BannerReset();
      return true;
    }
    auto* user = other->GetComponent<PZG__Component_StoryItemUser>();
    if (user && SameSprite(user->itemIcon, myImg->sprite)) {
      // Out of the banner first, so the re-pack below does not see the used item.
      node()->SetParent(nullptr, true);
      world().Destroy(node());
      if (auto* element = other->GetComponent<PZG_Base>()) element->OnRight();
      BannerReset();
      return true;
    }
    // An item user takes the item itself (out of the banner and destroyed) when it wants it.
    if (auto* itemUser = other->GetComponent<ItemUser>();
        itemUser && itemUser->UseItem(myImg.get())) {
      BannerReset();
      return true;
    }
  }
  return false;
}

void ItemContainer::BannerReset() {
  if (GamingUI* ui = GamingUI::Instance()) ui->ResetItems();
  node()->SetLocalPosition({0, 0, 0});
}

}  // namespace bb
