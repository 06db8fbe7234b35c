#include "ui/ToolSelectPanel.h"

#include <charconv>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace bb {

ENG_REGISTER(ToolSelectPanel) {
  t.Method("OnQuit", &ToolSelectPanel::OnQuit);
}

void ToolSelectPanel::OnShow(int count, const std::string& toolName) {
  count_ = count;
  toolName_ = toolName;
  node()->SetActive(true);
}

void ToolSelectPanel::OnQuit() {
  node()->SetActive(false);
}

void ToolSelectPanel::ShowTool(const std::string& iconName) {
  int index = 0;
  auto [end, ec] = std::from_chars(iconName.data(), iconName.data() + iconName.size(), index);
  if (ec != std::errc() || end != iconName.data() + iconName.size() || index < 0) {
    eng::LogWarning("tool icon '" + iconName + "' is not an index");
    return;
  }
  if (callback) callback(index);
}

}  // namespace bb
