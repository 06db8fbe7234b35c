// Show-and-tell elements. PZG_PopShow pops a picture up when its node is pressed: the picture
// fades in over 0.6 s, stays 1.5 s and fades out over 0.3 s, one pop at a time. PZG_ShowFocus
// opens a level by pointing at something: a focus ring appears with its animation ("1_1", then
// "1" looping), narrows onto the spot, lets a pop-up explain it, then widens and fades away, and
// the element ends. The ring may be a world sprite or, inside a level's UI (which the camera's
// sprites cannot cover), a UI picture; either one fades.
#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/base/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_PopShow : public PZG_Base {
 public:
  eng::Ref<eng::UIImage> showImg;

  void OnPointerDown(const eng::PointerEventData& e) override;
  // The pop; whoever starts it owns the routine.
  eng::Routine Pop();
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};

class PZG_ShowFocus : public PZG_Base {
 public:
  eng::Ref<eng::Node> focusCircle;
  eng::Ref<PZG_PopShow> popShow;
  eng::Ref<eng::Skeleton> skeletonView;

  void PZG_Start() override;

 private:
  eng::Routine Focus();
  void SetFocusAlpha(float a);

  eng::Ref<eng::SpriteRenderer> focusRend;
  // The ring's picture when it has no sprite renderer.
  eng::Ref<eng::UIImage> focusImg;
};

}  // namespace bb
