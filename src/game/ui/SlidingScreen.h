// What the finish and unlock screens share: they wait off screen to the right, hidden, and slide
// in over the game; their button moves the game on, and on leaving they slide back out.
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace bb {

class SlidingScreen {
 public:
  static constexpr eng::Vec2 kParkedPos{2200, 0};

  // Hides the screen's node, parks its rectangle (returned; empty without one) and makes the
  // button call onNext.
  static eng::Ref<eng::RectTransform> Park(eng::Node* screen, eng::Button* nextBtn,
                                           std::function<void()> onNext);
  // Slides the panel back to the parked place and hides the screen when it arrives; without a
  // panel the screen hides at once.
  static void SlideOut(eng::Node* screen, eng::RectTransform* panel, float duration);
};

}  // namespace bb
