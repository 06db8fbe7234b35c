// Shows and hides another node from a button: scenes bind its Show and Hide to button clicks.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"

namespace bb {

class PanelSwitch : public eng::Component {
 public:
  eng::Ref<eng::Node> target;

  void Show();
  void Hide();
};

}  // namespace bb
