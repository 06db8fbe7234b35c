/*
 * Each LateUpdate gathers the active children that have a rectangle and steps them out around the
 * centre. Nothing is kept between frames, so added, hidden or reordered children are picked up on
 * the next pass.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REGISTER(LayoutGroup) {
  t.Field("vertical", &LayoutGroup::vertical)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("cellSize", &LayoutGroup::cellSize)
      .Field("wrap", &LayoutGroup::wrap);
}

void LayoutGroup::LateUpdate() {
  std::vector<RectTransform*> items;
  for (Node* child : node()->children())
    if (child->activeSelf() && !child->IsDestroying())
      if (auto* rect = child->GetComponent<RectTransform>()) items.push_back(rect);
  if (items.empty()) return;
  const int count = static_cast<int>(items.size());
  // At least 1, since an empty list has already returned. With 5 items and wrap 2 there are (5 +
  // 1) / 2 = 3 lines.
  const int perLine = wrap > 0 ? std::min(wrap, count) : count;
  const int lines = (count + perLine - 1) / perLine;
  const float along = (vertical ? cellSize.y : cellSize.x) + spacing;
  const float across = (vertical ? cellSize.x : cellSize.y) + spacing;
  for (int i = 0; i < count; ++i) {
    int line = i / perLine, inLine = std::min(perLine, count - line * perLine);
    // At a step of 180, three items sit at -180, 0 and 180, and a last line of two at -90 and 90.
    float a = (static_cast<float>(i % perLine) - static_cast<float>(inLine - 1) / 2) * along;
    float c = (static_cast<float>(line) - static_cast<float>(lines - 1) / 2) * across;
    // Rows run left to right and stack downwards; columns run top to bottom and stack rightwards.
    Vec2 at = vertical ? Vec2{c, -a} : Vec2{a, -c};
    if (!(items[i]->anchoredPosition == at)) items[i]->SetAnchoredPosition(at);
  }
}

}  // namespace eng
