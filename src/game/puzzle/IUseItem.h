// Item receivers: OnUse answers whether the receiver took the item the player is holding.
#pragma once

namespace bb {

class IUseItem {
 public:
  virtual ~IUseItem() = default;
  virtual bool OnUse() = 0;
};

}  // namespace bb
