// A collected item in the story level's item banner. The player drags it out of its slot; on the
// drop (or during the drag, with useItemOnDrag) it combines with the other half of a pair of the
// level's combination table, or is used on an item user (the story's item-user component or an
// ItemUser) that accepts its picture; otherwise it snaps back into its slot.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

class ItemContainer : public eng::Component,
                      public eng::BeginDragHandler,
                      public eng::DragHandler,
                      public eng::EndDragHandler {
 public:
  bool useItemOnDrag = false;

  void OnBeginDrag(const eng::PointerEventData& e) override;
  void OnDrag(const eng::PointerEventData& e) override;
  void OnEndDrag(const eng::PointerEventData& e) override;

  // Combines or uses the item on what it overlaps now; true when it did.
  bool DropTest();

 protected:
  void Start() override;

 private:
  void Prepare();
  void FollowPointer(const eng::PointerEventData& e);
  void BannerReset();

  eng::Ref<eng::BoxCollider2D> myCol;
  eng::Ref<eng::UIImage> myImg;
};

}  // namespace bb
