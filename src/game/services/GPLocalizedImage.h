// Shows the Chinese or the English picture on its UI image when it starts, by the system
// language.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace bb {

class GPLocalizedImage : public eng::Component {
 public:
  eng::SpritePtr cnImg;
  eng::SpritePtr enImg;

 protected:
  void Start() override;
};

}  // namespace bb
