// The character selection screen: the current character and every finished one, as exclusive
// toggles; OK loads the selected character from its first level.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class SelectCharUI : public eng::Component {
 public:
  eng::Ref<eng::Node> iconTemplate;
  eng::Ref<eng::Node> content;
  int curCharIndex = -1;

  void OnShow();
  void AddIcon(const std::string& name);
  void OnValueChanged(bool on, const std::string& name, eng::Node* icon);
  void OnClickOKBtn();
  void OnQuit();

 protected:
  void Start() override;
};

}  // namespace bb
