// Base of every puzzle component. A component names one dispatch kind (activeState); its element
// on the same node calls ActiveStuff whenever it dispatches that kind. Activation is not guarded:
// every matching dispatch activates the component again.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/puzzle/GameState.h"

namespace bb {

class PZG_Base;

class PZG__Component : public eng::Component {
 public:
  GameState activeState = GameState::Start;

  // node: the caller's node for OnCall, the other body's node for contacts, else nullptr.
  virtual void ActiveStuff(eng::Node* node);

  bool wasActivated() const { return active; }

  // Starts each element of a start list, in order (an empty entry is skipped).
  static void StartEach(const std::vector<eng::Ref<PZG_Base>>& elements);

 protected:
  // Makes sure the node has an element: one added here starts itself at its first frame.
  void Awake() override;

  // The element on this component's node, looked up now (it may have been replaced).
  PZG_Base* Element() const;

  // Set by every activation and never cleared here: components that act later (in their own
  // update or on a message) read it to know they have been activated.
  bool active = false;
};

}  // namespace bb
