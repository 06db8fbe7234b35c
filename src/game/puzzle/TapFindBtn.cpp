/*
 * Turns a press into OnTap on a tap element, looking no higher than the direct parent; the answer
 * to the tap is dropped.
 */
#include "game/puzzle/TapFindBtn.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Tap.h"

namespace bb {

void TapFindBtn::OnPointerDown(const eng::PointerEventData&) {
  PZG_Tap* tap = node()->GetComponent<PZG_Tap>();
  if (!tap && node()->parent()) tap = node()->parent()->GetComponent<PZG_Tap>();
  if (tap) tap->OnTap();
}

ENG_REGISTER(TapFindBtn) {}

}  // namespace bb
