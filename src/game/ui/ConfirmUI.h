// A confirmation dialog that fades its background in and pops its panel.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "game/common/QimSingleMono.h"

namespace bb {

class ConfirmUI : public QimSingleMono<ConfirmUI> {
 public:
  float duration = 0.5f;
  eng::Ref<eng::Node> panel;
  eng::Ref<eng::CanvasGroup> background;
  static inline bool isShowing = false;

  void OnShow();
  void OnQuit();
  void OnCancel() { OnQuit(); }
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
