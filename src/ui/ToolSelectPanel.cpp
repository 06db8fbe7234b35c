/*
 * Closes the panel by deactivating its own node, through a method registered by name.
 */
#include "ui/ToolSelectPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"

namespace bb {

ENG_REGISTER(ToolSelectPanel) {
  t.Method("OnQuit", &ToolSelectPanel::OnQuit);
}

void ToolSelectPanel::OnQuit() {
  node()->SetActive(false);
}

}  // namespace bb
