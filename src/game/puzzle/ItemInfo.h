// Values an item carries for the pieces that judge it (a recipe's amount, a name, a place).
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
