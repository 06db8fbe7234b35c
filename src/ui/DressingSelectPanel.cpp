/*
 * Empties the panel by destroying the children of its content node; with no content node set it
 * does nothing.
 */
#include "ui/DressingSelectPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace bb {

ENG_REGISTER(DressingSelectPanel) {
  t.Field("content", &DressingSelectPanel::content)
      .Method("ClearIcons", &DressingSelectPanel::ClearIcons);
}

void DressingSelectPanel::ClearIcons() {
  if (!content) return;
  for (eng::Node* icon : content->children())
    world().Destroy(icon);
}

}  // namespace bb
