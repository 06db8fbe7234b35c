// The draw-a-line ball puzzle. Once the element starts, the player may draw on its line surface;
// when the stroke is finished ("DrawFinish" from the surface) the ball drops (velocity (0, -10))
// and rolls along the drawn line, which becomes solid too. When the ball touches a trigger (the
// "TriggerEnter2D" its relay sends up) the element reports OnRight, the touched thing shows the
// brokenBall picture and takes no more contacts, and the ball stops. Each reaction happens once
// in the element's life.
#pragma once

#include <any>

#include "engine/anim/Skeleton.h"
#include "engine/base/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/paint/PaintPanel.h"
#include "game/puzzle/PZG_Tap.h"

namespace bb {

class PZG_Dop : public PZG_Tap {
 public:
  bool drawOne = false;  // one stroke only: the surface goes once it is drawn
  eng::Ref<PaintPanel> paintPanel;
  eng::Ref<eng::Rigidbody2D> ballRigidbody;
  eng::Ref<eng::Text> countingDown;
  eng::Ref<eng::Node> countedShow, countedHide;
  eng::Ref<eng::UIImage> brokenBall;  // its picture shows what the ball did to the target
  eng::Ref<eng::Skeleton> skeleton;
  eng::Ref<eng::Skeleton> tutorial;  // the drawing hint

  void PZG_Start() override;
  void DrawFinish();
  // The ball touched `other` (a collider, carried by the message).
  void TriggerEnter2D(const std::any& other);
  void Hit(eng::Collider2D* other);

  bool drawFinish() const { return drawFinish_; }
  bool hit() const { return hit_; }
  eng::UIImage* toFindImg() const { return toFindImg_.get(); }

 private:
  eng::Ref<eng::UIImage> toFindImg_;
  bool drawFinish_ = false;
  bool hit_ = false;
};

}  // namespace bb
