#include "game/common/WorldSpaceRoot.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

ENG_REGISTER(WorldSpaceRoot) {}

void WorldSpaceRoot::Apply() {
  eng::Node* parent = node()->parent();
  if (!parent) return;
  // Only when the parent moved: setting the node moves every body below it.
  if (parentVersion == parent->transformVersion() && parentVersion != 0) return;
  eng::Vec3 s = parent->lossyScale();
  auto inverse = [](float v) { return v != 0 ? 1 / v : 1.0f; };
  node()->SetRotation(eng::Quat{});
  node()->SetLocalScale({inverse(s.x), inverse(s.y), inverse(s.z)});
  node()->SetPosition({0, 0, 0});
  parentVersion = parent->transformVersion();
}

}  // namespace bb
