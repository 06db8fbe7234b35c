// Lines up the active children of a rectangle in a row or a column, centred, with a fixed step:
// lists whose items are copied in at run time (icon rows) need no positions of their own.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class LayoutGroup : public Component {
 public:
  bool vertical = false;
  float spacing = 20;
  Vec2 cellSize{160, 160};

 protected:
  void LateUpdate() override;
};

}  // namespace eng
