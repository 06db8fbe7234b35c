// Finding a behaviour in a loaded scene by its kind, for tests and benchmarks that drive the game
// from outside (the game itself wires its behaviours through the scene's references).
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace bbtest {

// The first T on any node of the scene, active or not; null when the scene has none.
template <class T>
T* FindInScene(const eng::World& world) {
  for (eng::Node* n : world.TopLevelNodes())
    if (T* found = n->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

}  // namespace bbtest
