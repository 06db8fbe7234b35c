// Lets the player drag a node of a story scene around with the pointer. The first drag event
// puts the node onto the pointer and records the offset it had; later events keep that offset.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

class Draggable : public eng::Component,
                  public eng::BeginDragHandler,
                  public eng::DragHandler,
                  public eng::EndDragHandler {
 public:
  eng::Vec2 offset;

  void OnBeginDrag(const eng::PointerEventData& e) override;
  void OnDrag(const eng::PointerEventData& e) override;
  void OnEndDrag(const eng::PointerEventData&) override {}
};

}  // namespace bb
