/*
 * Sets up the grid level whenever its panel is enabled, and hands a win over to the menu.
 */
#include "game/story/GridLevelPanel.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/story/MenuController.h"

namespace bb {

ENG_REGISTER(GridLevelPanel) {
  t.Field("title", &GridLevelPanel::title)
      .Field("target", &GridLevelPanel::target)
      .Field("spots", &GridLevelPanel::spots)
      .Method("Found", &GridLevelPanel::Found);
}

void GridLevelPanel::OnEnable() {
  MenuController* menu = MenuController::Instance();
  int level = menu ? menu->curLevelIndex : 1;
  if (title) title->SetText("Lv." + std::to_string(level));
  if (target && !spots.empty()) {
    int n = static_cast<int>(spots.size());
    // The double modulo keeps the index within 0 to n - 1 even for levels below 1: with n = 5,
    // level 7 takes spot 1 and level 0 takes (-1 + 5) % 5 = 4.
    target->SetAnchoredPosition(spots[static_cast<size_t>(((level - 1) % n + n) % n)]);
  }
}

void GridLevelPanel::Found() {
  MenuController* menu = MenuController::Instance();
  node()->SetActive(false);
  if (!menu) return;
  // The number moves on first, because ShowMenu scrolls the grid to curLevelIndex.
  menu->SetToNextLevel();
  menu->ShowMenu();
}

}  // namespace bb
