// The character selection screen: the current character and every finished one, as exclusive
// toggles; OK tells the flow which character the player chose to play from its first level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class SelectCharUI : public eng::Component {
 public:
  eng::Ref<eng::Node> iconTemplate;
  eng::Ref<eng::Node> content;
  int curCharIndex = -1;
  // OK with another character than the current one: its roster index.
  std::function<void(int)> onChosen;

  // Lists the current character of the roster and every finished one.
  void OnShow(const std::vector<std::string>& roster, int current);
  void AddIcon(const std::string& name);
  void OnValueChanged(bool on, const std::string& name, eng::Node* icon);
  void OnClickOKBtn();
  void OnQuit();

 protected:
  void Start() override;

 private:
  std::vector<std::string> roster_;
  int current_ = -1;
};

}  // namespace bb
