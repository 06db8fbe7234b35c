// The story element of a cover-the-area drawing: starting it lets the player draw on its line
// surface, and every stroke the surface finishes ("DrawFinish", sent up to this node) is judged
// by the AreaStrokeGame on the same node. A stroke that covers enough ends the element (and the
// surface takes no more strokes); one that touches the forbidden area dispatches OnWrong; one
// that covers too little dispatches OnCall with this node, for the level to say "keep going".
#pragma once

#include "engine/base/Object.h"
#include "game/paint/AreaStrokeGame.h"
#include "game/paint/PaintPanel.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_AreaStroke : public PZG_Base {
 public:
  eng::Ref<PaintPanel> paintPanel;  // empty: the first one below this node

  void PZG_Start() override;
  void PZG_End() override;
  void DrawFinish();

 private:
  PaintPanel* Panel();
};

}  // namespace bb
