// The draw-a-line ball puzzle. Once the element starts, the player may draw on its line surface;
// when the stroke is finished ("DrawFinish" from the surface) the ball drops (velocity (0, -10))
// and rolls along the drawn line, which becomes solid too. When the ball touches a trigger (the
// "TriggerEnter2D" its relay sends up) the element reports OnRight, the touched thing shows the
// brokenBall picture and takes no more contacts, and the ball stops. The hit happens once in the
// element's life.
//
// A stroke that does not bring the ball to a trigger is a miss, not the end: once the ball has
// fallen below missBelow, rolled wider than missWide either side, or lain still for restTime, the
// element reports OnWrong and everything goes back as it was before the stroke (the ball in its
// place, held; the line gone and not solid), so the player draws again.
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
  float missBelow = -11;             // world y under the view's bottom edge
  float missWide = 8;                // world x either side of the view's centre, past its edges
  float restTime = 1;                // seconds the ball may lie still short of a trigger

  void PZG_Start() override;
  void DrawFinish();
  // The ball touched `other` (a collider, carried by the message).
  void TriggerEnter2D(const std::any& other);
  void Hit(eng::Collider2D* other);
  // The ball missed: OnWrong, and the ball and the drawing back as before the stroke.
  void Missed();

  bool drawFinish() const { return drawFinish_; }
  bool hit() const { return hit_; }
  eng::UIImage* toFindImg() const { return toFindImg_.get(); }

 private:
  void Update() override;

  eng::Ref<eng::UIImage> toFindImg_;
  eng::Vec3 ballHome_{};
  eng::Quat ballHomeRotation_{};
  float stillFor_ = 0;
  bool drawFinish_ = false;
  bool hit_ = false;
};

}  // namespace bb
