/*
 * Puts one gate in front of the tap elements: each override asks PZG_Tap::OnTap first and acts
 * only when that returns true. The find and move elements keep their effect in PZG_End rather than
 * in OnTap, so ending them by another route has the same effect. The two window elements do not
 * end themselves, so a later tap can be accepted again.
 */
#include "game/puzzle/PZG_Tap.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/puzzle/IItemBanner.h"

namespace bb {

bool PZG_Tap::OnTap() {
  const IItemBanner* banner = IItemBanner::Current();
  // Without a banner nothing counts as busy.
  if (banner && banner->Busy()) return false;
  return gameState == GameState::Start;
}

bool PZG_TapFind::OnTap() {
  if (!PZG_Tap::OnTap()) return false;
  PZG_End();
  return true;
}

void PZG_TapFind::PZG_End() {
  if (IItemBanner* banner = IItemBanner::Current()) banner->MovingItem(this);
  PZG_Tap::PZG_End();
}

bool PZG_TapFinish::OnTap() {
  if (!PZG_Tap::OnTap()) return false;
  PZG_End();
  return true;
}

bool PZG_TapMove::OnTap() {
  if (!PZG_Tap::OnTap()) return false;
  PZG_End();
  return true;
}

void PZG_TapMove::PZG_End() {
  // The tween belongs to the node, so it outlives this element.
  if (eng::Node* target = targetPos.get()) eng::tw::Move(node(), target->position(), 0.6);
  // The base end works on this element, so it has to come before the destroy below.
  PZG_Tap::PZG_End();
  // The node stays where it lands, with no element left to tap.
  world().Destroy(this);
}

bool PZG_TapShow::OnTap() {
  if (!PZG_Tap::OnTap()) return false;
  if (eng::Node* w = targetWindow.get()) w->SetActive(true);
  return true;
}

bool PZG_TapUIShow::OnTap() {
  if (!PZG_Tap::OnTap()) return false;
  if (eng::CanvasGroup* g = targetWindow.get()) {
    // Set directly, without a fade, so the group is opaque and catches taps at once.
    g->alpha = 1;
    g->blocksRaycasts = true;
  }
  return true;
}

ENG_REGISTER(PZG_Tap) {
  t.Base<PZG_Base>();
}

ENG_REGISTER(PZG_TapFind) {
  t.Base<PZG_Tap>();
}

ENG_REGISTER(PZG_TapFinish) {
  t.Base<PZG_Tap>();
}

ENG_REGISTER(PZG_TapMove) {
  t.Base<PZG_Tap>().Field("targetPos", &PZG_TapMove::targetPos);
}

ENG_REGISTER(PZG_TapShow) {
  t.Base<PZG_Tap>().Field("targetWindow", &PZG_TapShow::targetWindow);
}

ENG_REGISTER(PZG_TapUIShow) {
  t.Base<PZG_Tap>().Field("targetWindow", &PZG_TapUIShow::targetWindow);
}

}  // namespace bb
