// The element a story level starts from: it starts itself at its first frame, whatever autoStart
// says, and logs "win!" when it ends. PZG_LevelStartBrain is the start element of a find-the-
// picture level: a picture tapped through it stops taking taps, so it counts once.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_LevelStart : public PZG_Base {
 public:
  void PZG_End() override;

 protected:
  void Start() override;
};

class PZG_LevelStartBrain : public PZG_LevelStart {
 public:
  eng::Ref<eng::UIImage> toFindImg;  // the picture to be found (also read by the line puzzle)
  eng::Ref<eng::CanvasGroup> toHide;

  void OnTapCallBack(eng::Node* node) override;
};

}  // namespace bb
