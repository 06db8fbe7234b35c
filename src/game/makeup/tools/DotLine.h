// The dotted outline drawn around the face part a tool works on: a closed rectangle (five points,
// the first repeated last) in world coordinates on the template's line strip.
#pragma once

#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace bb {

class DotLine : public eng::Component {
 public:
  eng::Ref<eng::LineRenderer> lineRenderer;

  // Around a sprite layer: its picture's size at the level base's scale, centred on its node.
  void InitFromSprite(eng::SpriteRenderer* sp);
  // Around the box collider of the target, at the level base's scale.
  void InitFromBoxCollider(eng::Node* target);

  // The rectangle as top-left, top-right, bottom-right, bottom-left, top-left.
  static std::vector<eng::Vec3> Rectangle(eng::Vec2 centre, eng::Vec2 size);

 private:
  eng::LineRenderer* Line();
  float LevelBaseScale() const;
};

}  // namespace bb
