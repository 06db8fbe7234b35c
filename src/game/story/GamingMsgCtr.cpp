/*
 * Shows one message at a time by running a single fade routine on the panel's canvas group.
 * ShowMsg and Hide both stop the running routine before they start their own fade.
 */
#include "game/story/GamingMsgCtr.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/story/StoryText.h"

namespace bb {

ENG_REGISTER(GamingMsgCtr) {}

void GamingMsgCtr::Start() {
  gamingMsg = node()->GetComponentInChildren<eng::Text>(true);
  uiGroup = GetComponent<eng::CanvasGroup>();
  if (uiGroup) uiGroup->alpha = 0;
}

void GamingMsgCtr::ShowMsg(const std::string& msg, eng::Color) {
  StopAllRoutines();
  StartRoutine(Sequence(msg));
}

void GamingMsgCtr::Hide() {
  StopAllRoutines();
  if (!uiGroup) return;
  // Stopping the routine does not end a fade it has already started, so that is killed separately.
  eng::tw::Kill(world(), uiGroup.get());
  eng::tw::Fade(uiGroup.get(), 0, 0.15);
}

eng::Routine GamingMsgCtr::Sequence(std::string msg) {
  if (!uiGroup) uiGroup = GetComponent<eng::CanvasGroup>();
  if (!gamingMsg) gamingMsg = node()->GetComponentInChildren<eng::Text>(true);
  if (!uiGroup) co_return;
  eng::tw::Kill(world(), uiGroup.get());
  eng::tw::Fade(uiGroup.get(), 0, 0.15);
  // The text changes once the old message has faded out.
  co_await eng::Wait(0.15);
  if (gamingMsg) {
    gamingMsg->SetText(StoryText(msg));
    // A longer line (three lines, or a language that runs longer) gets a smaller size rather
    // than spilling over the panel's edges.
    if (designedFontSize_ == 0) designedFontSize_ = gamingMsg->fontSize;
    // The smallest size is three quarters of the designed one in whole numbers: 40 gives 30, 30
    // gives 22.
    gamingMsg->ShrinkToFit(designedFontSize_, designedFontSize_ * 3 / 4);
  }
  eng::tw::Fade(uiGroup.get(), 1, 0.3);
  co_await eng::Wait(0.3);
  co_await eng::Wait(2);
  eng::tw::Fade(uiGroup.get(), 0, 0.6);
  co_await eng::Wait(0.6);
}

}  // namespace bb
