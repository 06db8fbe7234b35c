// The update prompt: shown at start when the channel offers a newer version than the one running.
#pragma once

#include "engine/scene/Component.h"

namespace bb {

class UpdateUI : public eng::Component {
 public:
  void OnShow();
  void OnClickOkBtn();
  void OnClickCancelBtn() { OnQuit(); }
  void OnQuit();
  // Whether a running version sorts before the latest one (culture-aware: numbers by value).
  static bool IsOlder(const std::string& running, const std::string& latest);

 protected:
  void Start() override;
};

}  // namespace bb
