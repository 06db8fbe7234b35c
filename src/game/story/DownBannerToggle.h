// The bottom tab bar that switches between the makeup mode and the story mode. Turning a tab on
// calls the puzzle element it carries (its components swap the screens). The story tab stays
// covered by btnHint until "UnlockStory" is 1, which a saved progress past a finished makeup level
// also sets; a red dot marks it until its first visit.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace bb {

class DownBannerToggle : public eng::ToggleGroup {
 public:
  eng::Ref<eng::Node> redDot;
  eng::Ref<eng::Node> btnHint;
  eng::Ref<eng::Node> tutorialHand;
  eng::Ref<eng::Text> unlockMsg;
  eng::Ref<eng::Node> showLetter;
  eng::Ref<eng::Toggle> storyToggle;

  // Uncovers the story tab once it is unlocked; onFinish also shows the tutorial hand.
  void Refresh(bool onFinish);
  // Turns the story tab on as if it had been tapped.
  void ShowStory();
  void ToggleValueChanged(eng::Toggle* toggle);
  void RefreshUnlockLevel() {}

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void KeepBarForMode(bool story);
  bool storyBar_ = false;  // the bar was brought up for the story mode
  float makeupBarY_ = 0;   // where the makeup mode had it
};

}  // namespace bb
