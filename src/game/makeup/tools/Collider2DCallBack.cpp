#include "game/makeup/tools/Collider2DCallBack.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

ENG_REGISTER(Collider2DCallBack) {}

void Collider2DCallBack::OnTriggerEnter2D(eng::Collider2D* other) {
  // A receiver is required: a node carrying this without an element above it is a scene error,
  // which the message call logs.
  node()->SendMessageUpwards("TriggerEnter2D", other, true);
}

}  // namespace bb
