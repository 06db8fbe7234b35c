// Tap elements: puzzle elements that act when the player taps them (through TapFindBtn), as long
// as the in-level UI is not busy and the element has started. PZG_TapFind hands its node to the
// item banner, PZG_TapFinish just ends, PZG_TapMove slides its node to a target and stops being an
// element, PZG_TapShow shows a node and PZG_TapUIShow a UI group.
#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_Tap : public PZG_Base {
 public:
  // True when the tap was accepted: nothing busy and the element in Start.
  virtual bool OnTap();
};

class PZG_TapFind : public PZG_Tap {
 public:
  bool OnTap() override;
  // Hands the node to the item banner first, on every call (also when already ended).
  void PZG_End() override;
};

class PZG_TapFinish : public PZG_Tap {
 public:
  bool OnTap() override;
};

class PZG_TapMove : public PZG_Tap {
 public:
  eng::Ref<eng::Node> targetPos;

  bool OnTap() override;
  // Slides the node to targetPos in 0.6 s, ends, then removes this element from the node.
  void PZG_End() override;
};

class PZG_TapShow : public PZG_Tap {
 public:
  eng::Ref<eng::Node> targetWindow;

  bool OnTap() override;
};

class PZG_TapUIShow : public PZG_Tap {
 public:
  eng::Ref<eng::CanvasGroup> targetWindow;

  bool OnTap() override;
};

}  // namespace bb
