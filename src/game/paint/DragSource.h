// Something the player drags by hand. The pen canvas asks the drags it is wired to whether one of
// them is under way, so that a level can paint only while (or only unless) an object is dragged.
#pragma once

namespace bb {

class DragSource {
 public:
  virtual bool IsDragging() const = 0;

 protected:
  ~DragSource() = default;
};

}  // namespace bb
