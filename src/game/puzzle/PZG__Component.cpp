#include "game/puzzle/PZG__Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

void PZG__Component::ActiveStuff(eng::Node*) {
  active = true;
}

void PZG__Component::Awake() {
  if (node()->GetComponent<PZG_Base>()) return;
  // The new element wakes at once (the node is awake): it snapshots every component already on
  // the node and runs its Wait pass before the flag below is set, so it starts at its first frame.
  auto* element = node()->AddComponent<PZG_Base>();
  element->autoStart = true;
}

void PZG__Component::StartEach(const std::vector<eng::Ref<PZG_Base>>& elements) {
  for (const auto& e : elements)
    if (e) e->PZG_Start();
}

PZG_Base* PZG__Component::Element() const {
  return node() ? node()->GetComponent<PZG_Base>() : nullptr;
}

ENG_REGISTER(PZG__Component) {
  t.Field("activeState", &PZG__Component::activeState);
}

}  // namespace bb
