// The floating story message: fades in over 0.3 s (after 0.15 s fading out whatever showed),
// stays 2 s and fades out over 0.6 s. A new message cuts the running one short.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace bb {

class GamingMsgCtr : public eng::Singleton<GamingMsgCtr> {
 public:
  eng::Ref<eng::CanvasGroup> uiGroup;
  eng::Ref<eng::Text> gamingMsg;

  // The text keeps its own colour: the colour only says what the caller asked for.
  void ShowMsg(const std::string& msg, eng::Color color);
  // Fades the message out at once (something the player opened now reads over its place).
  void Hide();

 protected:
  void Start() override;

 private:
  eng::Routine Sequence(std::string msg);
  int designedFontSize_ = 0;  // the scene's size, before any shrinking to fit
};

}  // namespace bb
