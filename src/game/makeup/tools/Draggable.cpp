/*
 * Moves a node in world space with the pointer, at z 0; OnDrag relies on the offset that
 * OnBeginDrag stored, so the begin event has to come first.
 */
#include "game/makeup/tools/Draggable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

ENG_REGISTER(Draggable) {
  t.Field("offset", &Draggable::offset);
}

void Draggable::OnBeginDrag(const eng::PointerEventData& e) {
  eng::Vec3 p = e.worldPosition;
  eng::Vec3 pos = node()->position();
  offset = {pos.x - p.x, pos.y - p.y};
  node()->SetPosition({p.x, p.y, 0});
}

void Draggable::OnDrag(const eng::PointerEventData& e) {
  eng::Vec3 p = e.worldPosition;
  node()->SetPosition({p.x + offset.x, p.y + offset.y, 0});
}

}  // namespace bb
