// A data-only behaviour that gives a piece the value it is compared by: two memory cards match
// when they carry the same picture (the same loaded sprite, compared by identity).
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace bb {

class ItemCompare : public eng::Component {
 public:
  // Empty on both pieces also counts as the same value.
  eng::SpritePtr compare;
};

}  // namespace bb
