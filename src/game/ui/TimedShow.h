// Shows a node for a moment: Show activates the target and hides it again `duration` seconds
// later (a second Show starts the moment over). Scenes bind Show to a button, for a short notice.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

namespace bb {

class TimedShow : public eng::Component {
 public:
  eng::Ref<eng::Node> target;
  float duration = 1.5f;

  void Show();

 private:
  eng::Routine HideLater();
};

}  // namespace bb
