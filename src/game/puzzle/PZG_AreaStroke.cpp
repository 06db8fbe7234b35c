/*
 * Opens the drawing surface when the element starts, turns the verdict on each finished stroke
 * into an element dispatch, and closes the surface when the element ends.
 */
#include "game/puzzle/PZG_AreaStroke.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

ENG_REGISTER(PZG_AreaStroke) {
  t.Base<PZG_Base>()
      .Field("paintPanel", &PZG_AreaStroke::paintPanel)
      .Method("DrawFinish", &PZG_AreaStroke::DrawFinish);
}

PaintPanel* PZG_AreaStroke::Panel() {
  if (!paintPanel) paintPanel = node()->GetComponentInChildren<PaintPanel>(true);
  return paintPanel.get();
}

void PZG_AreaStroke::PZG_Start() {
  PZG_Base::PZG_Start();
  // The base refuses to start an inactive node, and a component may end the element during the
  // start pass; in both cases the surface must stay closed.
  if (gameState != GameState::Start) return;
  if (PaintPanel* panel = Panel()) {
    // A fresh drawing step: no stroke of an earlier one is judged again.
    panel->drawPoints.clear();
    if (panel->line) panel->line->points.clear();
    panel->StartPaint();
  } else {
    eng::LogWarning("PZG_AreaStroke: '", node()->name(), "' has no line surface to draw on");
  }
}

void PZG_AreaStroke::PZG_End() {
  // Drawing stops before the base runs its end pass, so components activated there find the
  // surface already closed.
  if (PaintPanel* panel = Panel()) panel->painting = false;
  PZG_Base::PZG_End();
}

void PZG_AreaStroke::DrawFinish() {
  // A stroke finished outside Start is not judged.
  if (gameState != GameState::Start) return;
  auto* game = node()->GetComponent<AreaStrokeGame>();
  if (!game) {
    eng::LogWarning("PZG_AreaStroke: '", node()->name(), "' has no AreaStrokeGame to judge");
    return;
  }
  switch (game->Judge()) {
    case StrokeVerdict::Won:
      PZG_End();
      break;
    case StrokeVerdict::Forbidden:
      OnWrong();
      break;
    case StrokeVerdict::TooLittle:
      OnCall(node());
      break;
    case StrokeVerdict::Over:
      break;
  }
}

}  // namespace bb
