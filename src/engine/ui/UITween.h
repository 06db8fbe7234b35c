// Tweens of UI properties: a rectangle's anchored position, the alpha of a graphic or a canvas
// group, an image's fill amount. Bound to the target's lifetime like the other tweens.
#pragma once

#include "engine/scene/Tween.h"

namespace eng {

class RectTransform;
class Graphic;
class CanvasGroup;
class UIImage;

namespace tw {

TweenHandle AnchorPos(RectTransform* rect, Vec2 to, double duration);
TweenHandle AnchorPosX(RectTransform* rect, float to, double duration);
TweenHandle AnchorPosY(RectTransform* rect, float to, double duration);
TweenHandle Fade(Graphic* graphic, float to, double duration);
TweenHandle Fade(CanvasGroup* group, float to, double duration);
TweenHandle Fill(UIImage* image, float to, double duration);

}  // namespace tw
}  // namespace eng
