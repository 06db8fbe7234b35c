#include "game/puzzle/PZG_Paint.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

void PZG_Paint::Awake() {
  PZG_Base::Awake();
  // Listening from the creation step on: a canvas started by a message rather than by the
  // element still ends it when painted.
  FindCanvas();
}

void PZG_Paint::PZG_Start() {
  PZG_Base::PZG_Start();
  PenCanvas* pen = FindCanvas();
  if (!pen) {
    eng::LogWarning("PZG_Paint: '", node()->name(), "' has no Drawable to paint with");
    return;
  }
  // Also when the start was refused: every start builds a fresh canvas.
  pen->StartPaint();
}

PenCanvas* PZG_Paint::FindCanvas() {
  PenCanvas* pen = node()->GetComponent<PenCanvas>();
  if (pen && canvas_.get() != pen) {
    canvas_ = pen;
    // The canvas may outlive the element: its report reaches the element only while it lives.
    pen->AddPaintedListener(eng::WhileAlive(this, [](PZG_Paint* e) { e->PZG_End(); }));
  }
  return pen;
}

ENG_REGISTER(PZG_Paint) {
  t.Base<PZG_Base>();
}

}  // namespace bb
