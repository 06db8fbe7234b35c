// Item receivers: PZG_UseItem takes an item while it is started and ends itself with it.
#pragma once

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

}  // namespace bb
