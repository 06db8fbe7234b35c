/*
 * Tells the tools whether interface elements cover the pointer, by a hit test at its position.
 */
#include "ui/SettingUI.h"

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace bb {

ENG_REGISTER(SettingUI) {
  t.Method("SettingUIOnShow", &SettingUI::SettingUIOnShow)
      .Method("SettingUIOnHide", &SettingUI::SettingUIOnHide);
}

bool SettingUI::IsPointerOverUIObject() {
  eng::World* world = eng::World::Current();
  eng::Input* input = world ? eng::Input::Of(*world) : nullptr;
  // With no world or input there is nothing to test, so the pointer counts as free.
  if (!input) return false;
  auto hits = eng::Canvas::RaycastAll(*world, input->pointerPosition());
  if (hits.empty()) return false;
  // One match anywhere among the hits frees the point: an icon lying over BottomBar still gives
  // false.
  for (eng::Graphic* g : hits) {
    const std::string& name = g->node()->name();
    if (name == "BottomBar" || name == "DressingSelectPanel") return false;
  }
  return true;
}

}  // namespace bb
