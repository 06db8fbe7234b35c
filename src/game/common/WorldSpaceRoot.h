// Lets a story level keep world pieces (sprites, physics bodies) inside its UI sub-tree: the node
// stays at the world origin with no rotation and unit scale whatever UI parent it sits in, so
// its children are placed in world units, where the camera draws them and the drawn lines lie.
// The level's copies and removal then take those pieces along.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace bb {

class WorldSpaceRoot : public eng::Component {
 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  uint64_t parentVersion = 0;
};

}  // namespace bb
