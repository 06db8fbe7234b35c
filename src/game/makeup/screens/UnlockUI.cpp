/*
 * Runs the screen between two characters: OnShow saves the finished mark, loads the next
 * character's picture and plays the entrance, and the next button moves the controller on before
 * OnQuit slides the screen away. The entrance is one sequence of panel, bar and finish effect,
 * bound to this object so that OnQuit can stop it midway. Each show also raises a stored counter
 * that feeds the analytics.
 */
#include "game/makeup/screens/UnlockUI.h"

#include <climits>

#include "engine/base/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/CanvasController.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/FinishUI.h"
#include "game/platform/TGAEvent.h"
#include "game/services/AudioManager.h"

namespace bb {

ENG_REGISTER(UnlockUI) {
  t.Field("duration", &UnlockUI::duration)
      .Field("bar", &UnlockUI::bar)
      .Field("mainIcon", &UnlockUI::mainIcon)
      .Field("nextBtn", &UnlockUI::nextBtn)
      .Field("finishBGM", &UnlockUI::finishBGM)
      .Method("OnClickNextBtn", &UnlockUI::OnClickNextBtn)
      .Method("OnQuit", &UnlockUI::OnQuit);
}

namespace {
// The bar moves along x only, 2170 units to the left from its parked place to its shown one.
constexpr eng::Vec2 kBarParked{2200, -458};
constexpr eng::Vec2 kBarShown{30, -458};

void Effect(bool on) {
  CanvasController* controller = CanvasController::Instance();
  if (!controller || !controller->finishEffect) return;
  if (on) {
    controller->finishEffect->node()->SetActive(true);
    controller->finishEffect->Play();
  } else {
    // Stopping leaves the effect's node active; the next Effect(true) activates it again in any
    // case.
    controller->finishEffect->Stop();
  }
}
}  // namespace

void UnlockUI::Start() {
  Prepare();
}

// Once, on start or on a show before the first frame (see FinishUI::Prepare).
void UnlockUI::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  panel =
      SlidingScreen::Park(node(), nextBtn.get(), eng::WhileAlive(this, &UnlockUI::OnClickNextBtn));
}

void UnlockUI::OnShow() {
  // A show may come before Start has run, and the slide below needs the panel that Prepare sets.
  Prepare();
  CanvasController* controller = CanvasController::Instance();
  eng::Prefs& prefs = world().prefs();
  std::string next;
  if (controller) {
    prefs.SetInt(SaveKeys::Finished(controller->curCharacterName), 1);
    prefs.Save();
    next = controller->GetNextCharName();
    CanvasController::LogCustomEvent("unlock", "role", next);
  }
  if (mainIcon) {
    mainIcon->sprite = eng::Sprite::Load(world().resources(), "FinishIcon/" + next);
    mainIcon->SetNativeSize();
  }
  // The bar goes back to its parked place on each show, because the last run left it on screen.
  if (bar) bar->SetAnchoredPosition(kBarParked);
  node()->SetActive(true);

  // Appended steps run one after another: the panel for duration seconds, the bar for 0.5, then
  // the effect. With the default duration the effect starts after one second.
  eng::Sequence seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::AnchorPos(panel.get(), {0, 0}, duration));
  if (bar) seq.Append(eng::tw::AnchorPos(bar.get(), kBarShown, 0.5));
  seq.AppendCallback([] { Effect(true); });
  // The target is what eng::tw::Kill(this) in OnQuit looks for. Without it, leaving early would
  // still let the effect start.
  seq.SetTarget(this);

  CountUnlockedRole();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(finishBGM);
}

// The count goes on growing after the roster has wrapped around; it is only reported while it
// names a character of the roster.
void UnlockUI::CountUnlockedRole() {
  eng::Prefs& prefs = world().prefs();
  // The stored number is the one to report now, starting at 1. With a roster of 5, the third show
  // reports 3, sends the extra event and stores 4; the sixth finds 5 >= 6 false, reports nothing
  // and still stores 7.
  int k = prefs.GetInt(role_num_key, 1);
  CanvasController* controller = CanvasController::Instance();
  if (controller && controller->GetCharCount() >= k) {
    if (k == 3) TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenThirdCharacter);
    TGAEvent::TrackUserUpdateProperty("role_num", k);
  }
  prefs.SetInt(role_num_key, k < INT_MAX ? k + 1 : k);  // a damaged store may hold any number
  prefs.Save();
}

void UnlockUI::OnClickNextBtn() {
  if (CanvasController* controller = CanvasController::Instance()) controller->OnNextCharacter();
  OnQuit();
}

void UnlockUI::OnQuit() {
  Effect(false);
  // The entrance has to be stopped before SlideOut, or both would move the panel at the same time.
  eng::tw::Kill(this);
  SlidingScreen::SlideOut(node(), panel.get(), duration);
}

}  // namespace bb
