// Item receivers: PZG_UseItem takes an item while it is started and ends itself with it.
// PZG_UseItemAllChildren counts the items used on the item users below it and ends when each of
// them has taken one.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "game/puzzle/IUseItem.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_UseItem : public PZG_Base, public IUseItem {
 public:
  // True when the item was taken (the element was in Start and has now ended).
  bool OnUse() override;
  // The "OnUse" message, which has no answer.
  void UseMessage() { OnUse(); }
};

class ItemUser;

class PZG_UseItemAllChildren : public PZG_UseItem {
 public:
  bool OnUse() override;
  int usedCount() const { return usedCount_; }
  size_t userCount() const { return allItemUser.size(); }

 protected:
  // Also collects every item user below the node, inactive ones included.
  void Start() override;

 private:
  std::vector<eng::Ref<ItemUser>> allItemUser;
  int usedCount_ = 0;
};

}  // namespace bb
