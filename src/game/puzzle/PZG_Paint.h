// The story pen element: the puzzle element of a node whose picture the player rubs away with the
// pen canvas (PenCanvas) on the same node. Every start of the element starts the canvas afresh,
// also a start the state rules refuse (the element already in Start), so that a restart always
// hands the player a clean picture; when the canvas reports the picture painted, the element ends
// itself, and its End components carry the level on.
#pragma once

#include "engine/base/Object.h"
#include "game/paint/PenCanvas.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_Paint : public PZG_Base {
 public:
  void PZG_Start() override;

  // The canvas this element listens to: the node's PenCanvas, once found.
  PenCanvas* canvas() const { return canvas_.get(); }

 protected:
  void Awake() override;

 private:
  // The node's canvas, listened to from the first time it is found; null when the node has none.
  PenCanvas* FindCanvas();

  eng::Ref<PenCanvas> canvas_;
};

}  // namespace bb
