#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REGISTER(LayoutGroup) {
  t.Field("vertical", &LayoutGroup::vertical)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("cellSize", &LayoutGroup::cellSize);
}

void LayoutGroup::LateUpdate() {
  std::vector<RectTransform*> items;
  for (Node* child : node()->children())
    if (child->activeSelf() && !child->IsDestroying())
      if (auto* rect = child->GetComponent<RectTransform>()) items.push_back(rect);
  float step = (vertical ? cellSize.y : cellSize.x) + spacing;
  float first = -(static_cast<float>(items.size()) - 1) * step / 2;
  for (size_t i = 0; i < items.size(); ++i) {
    float offset = first + static_cast<float>(i) * step;
    // Rows run left to right, columns top to bottom.
    Vec2 at = vertical ? Vec2{0, -offset} : Vec2{offset, 0};
    if (!(items[i]->anchoredPosition == at)) items[i]->SetAnchoredPosition(at);
  }
}

}  // namespace eng
