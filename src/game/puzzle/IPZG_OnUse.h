// Receivers of the "OnUse" message: pieces that combine or place items when another piece tells
// them an item is being used on them.
#pragma once

namespace bb {

class IPZG_OnUse {
 public:
  virtual ~IPZG_OnUse() = default;
  virtual void OnUse() = 0;
};

}  // namespace bb
