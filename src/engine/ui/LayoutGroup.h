// Lines up the active children of a rectangle in a row or a column, centred, with a fixed step:
// lists whose items are copied in at run time (icon rows) need no positions of their own. With
// wrap set, a line holds at most that many items and the next ones start a new line (rows below,
// columns to the right), each line centred on its own and the block of lines centred too.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class LayoutGroup : public Component {
 public:
  bool vertical = false;
  float spacing = 20;
  Vec2 cellSize{160, 160};
  int wrap = 0;  // items per line; 0 keeps them all on one line

 protected:
  void LateUpdate() override;
};

}  // namespace eng
