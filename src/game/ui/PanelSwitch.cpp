/*
 * Switches the target node on or off for the bound buttons; with no target set, both calls do
 * nothing.
 */
#include "game/ui/PanelSwitch.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(PanelSwitch) {
  t.Field("target", &PanelSwitch::target)
      .Method("Show", &PanelSwitch::Show)
      .Method("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
  if (target) target->SetActive(true);
}

void PanelSwitch::Hide() {
  if (target) target->SetActive(false);
}

}  // namespace bb
