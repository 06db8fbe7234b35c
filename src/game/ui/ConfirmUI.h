// A confirmation dialog that fades its background in and pops its panel. Ask() shows it with a
// question and the action its OK button confirms; Cancel closes it and the action never runs. The
// dialog owns its question text: every show sets it from a text key, so one question never stays
// behind for the next.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace bb {

class ConfirmUI : public eng::Singleton<ConfirmUI> {
 public:
  float duration = 0.5f;
  eng::Ref<eng::Node> panel;
  eng::Ref<eng::CanvasGroup> background;
  eng::Ref<eng::Text> message;  // the question
  std::string messageKey;       // text key of the question a plain OnShow asks
  static inline bool isShowing = false;

  // Shows the dialog with the question of a text key (messageKey when ""); OK runs onConfirm
  // once, after the dialog starts closing.
  void Ask(const std::string& questionKey, std::function<void()> onConfirm);
  void OnShow() { Open(messageKey); }
  void OnConfirm();
  void OnQuit();
  void OnCancel() { OnQuit(); }

 private:
  void Open(const std::string& questionKey);
  std::function<void()> pending_;
};

// Scales its node so a piece laid out for a 35:18 screen fits the main camera's aspect.
class AspectScale : public eng::Component {
 public:
  float k = 0.26448989f;
  float defaultAspect = 1.9444444f;
  float curAspect = 0;

  void CheckAspect();

 protected:
  void Awake() override;
};

}  // namespace bb
