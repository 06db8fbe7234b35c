// Components whose picture can be replaced by a sprite resource name (sprite renderers and UI
// images); the skeletal-animation stand-in swaps pictures through it without knowing which.
#pragma once

#include <string>

namespace eng {

class SpriteSwapTarget {
 public:
  virtual ~SpriteSwapTarget() = default;
  // An empty name hides the picture.
  virtual void SwapSprite(const std::string& spriteName) = 0;
};

}  // namespace eng
