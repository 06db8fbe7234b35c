// A data-only behaviour that tags a node with a few values other pieces read: an index, a word
// and a position. The spot tools read the index of the layer a marker stands for; the story's
// judging pieces compare the values of found items.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace bb {

class ItemInfo : public eng::Component {
 public:
  int intValue = 0;
  std::string stringValue;
  eng::Vec3 vecValue;
};

}  // namespace bb
