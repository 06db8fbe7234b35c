// What a numbered grid level plays: a little hide-and-seek. The heart hides in one of the panel's
// spots, chosen by the level's number; finding it wins the level, which moves the grid on to the
// next number and brings the grid back.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bb {

class GridLevelPanel : public eng::Component {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::RectTransform> target;
  std::vector<eng::Vec2>
      spots;  // anchored positions of the target, level n takes spot (n-1) % count

  void Found();

 protected:
  void OnEnable() override;
};

}  // namespace bb
