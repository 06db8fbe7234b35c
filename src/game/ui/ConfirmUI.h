// A confirmation dialog that fades its background in and pops its panel. Ask() shows it with a
// question and the action its OK button confirms; Cancel closes it and the action never runs.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/common/QimSingleMono.h"

namespace bb {

class ConfirmUI : public QimSingleMono<ConfirmUI> {
 public:
  float duration = 0.5f;
  eng::Ref<eng::Node> panel;
  eng::Ref<eng::CanvasGroup> background;
  eng::Ref<eng::Text> message;  // the question; "" to Ask keeps the scene's text
  static inline bool isShowing = false;

  // Shows the dialog; OK runs onConfirm once, after the dialog starts closing.
  void Ask(const std::string& question, std::function<void()> onConfirm);
  void OnShow();
  void OnConfirm();
  void OnQuit();
  void OnCancel() { OnQuit(); }

 protected:
  void Start() override;

 private:
  std::function<void()> pending_;
  bool shown_ = false;
};

// Scales its node so a piece laid out for a 35:18 screen fits the main camera's aspect.
class AspectScale : public eng::Component {
 public:
  float k = 0.26448989f;
  float defaltAspect = 1.9444444f;
  float curAspect = 0;

  void CheckAspect();

 protected:
  void Awake() override;
};

}  // namespace bb
