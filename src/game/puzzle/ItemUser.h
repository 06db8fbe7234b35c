// A receiver of banner items: a drop of the item whose picture matches targetItem is handed to
// the PZG_UseItem element on this node (or its parent). The item is taken out of the banner and
// destroyed, actImg appears, and the element decides what the use means.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/PZG_UseItem.h"

namespace bb {

class ItemUser : public eng::Component {
 public:
  eng::Ref<eng::UIImage> targetItem;  // the item this user accepts (by its picture)
  eng::Ref<eng::UIImage> actImg;      // shown once the item was used

  // True when the item was taken: the element is started and the picture is the one wanted.
  bool UseItem(eng::UIImage* item);
  virtual void UsingItem();

  PZG_UseItem* user() const { return pzgUseItem.get(); }

 protected:
  void Start() override;

 private:
  eng::Ref<PZG_UseItem> pzgUseItem;
};

}  // namespace bb
