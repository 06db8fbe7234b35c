// Shows and hides another node from a button: scenes bind its Show and Hide to button clicks.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class PanelSwitch : public eng::Component {
 public:
  eng::Ref<eng::Node> target;

  void Show();
  void Hide();
};

}  // namespace bb
