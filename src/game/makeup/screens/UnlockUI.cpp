/*
 * Records a finished character, announces the next one on a screen that slides in, and counts how
 * often that has happened. OnShow saves first, then queues the entry animation and updates the
 * count; the button leads through OnClickNextBtn to OnQuit, which slides the screen out. The
 * animation is tied to this component, so OnQuit can stop it halfway.
 */
#include "game/makeup/screens/UnlockUI.h"

#include <climits>

#include "engine/base/Assert.h"
#include "engine/base/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/screens/FinishUI.h"
#include "game/platform/Analytics.h"
#include "game/platform/AnalyticsEvents.h"
#include "game/services/AudioManager.h"

namespace bb {

ENG_REGISTER(UnlockUI) {
  t.Field("duration", &UnlockUI::duration)
      .Field("bar", &UnlockUI::bar)
      .Field("mainIcon", &UnlockUI::mainIcon)
      .Field("nextBtn", &UnlockUI::nextBtn)
      .Field("finishBGM", &UnlockUI::finishBGM)
      .Field("finishEffect", &UnlockUI::finishEffect)
      .Field("lookNotKept", &UnlockUI::lookNotKept)
      .Method("OnClickNextBtn", &UnlockUI::OnClickNextBtn)
      .Method("OnQuit", &UnlockUI::OnQuit);
}

namespace {
constexpr eng::Vec2 kBarParked{2200, -458};
constexpr eng::Vec2 kBarShown{30, -458};
}  // namespace

void UnlockUI::Effect(bool on) {
  if (!finishEffect) return;
  if (on) {
    finishEffect->node()->SetActive(true);
    finishEffect->Play();
  } else {
    finishEffect->Stop();
  }
}

void UnlockUI::Start() {
  Prepare();
}

// Once, on start or on a show before the first frame (see FinishUI::Prepare).
void UnlockUI::Prepare() {
  // Start and OnShow both come here, in either order; the flag keeps the button's handler from
  // being handed to Park twice.
  if (prepared_) return;
  prepared_ = true;
  panel =
      SlidingScreen::Park(node(), nextBtn.get(), eng::WhileAlive(this, &UnlockUI::OnClickNextBtn));
}

void UnlockUI::OnShow(const std::string& character, const std::string& next, int rosterSize,
                      bool lookKept) {
  ENG_ASSERT(nextBtn, "the unlock screen has no button to go on with");
  Prepare();
  eng::Prefs& prefs = world().prefs();
  // A look that was not kept leaves the stored mark as it is, so a character finished earlier
  // stays finished.
  if (lookKept) {
    prefs.SetInt(SaveKeys::Finished(character), 1);
    prefs.Save();
  }
  if (lookNotKept) lookNotKept->SetActive(!lookKept);
  Analytics::SetThinkTrackEvent("unlock", eng::Json{{"role", next}});
  if (mainIcon) {
    mainIcon->sprite = eng::Sprite::Load(world().resources(), "FinishIcon/" + next);
    mainIcon->SetNativeSize();
  }
  if (bar) bar->SetAnchoredPosition(kBarParked);
  node()->SetActive(true);

  // The steps run one after another: with duration 0.5 the panel arrives at 0.5 s, the bar at 1.0
  // s, and then the effect starts. The sound below does not wait for them.
  eng::Sequence seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::AnchorPos(panel.get(), {0, 0}, duration));
  if (bar) seq.Append(eng::tw::AnchorPos(bar.get(), kBarShown, 0.5));
  seq.AppendCallback(eng::WhileAlive(this, [this] { Effect(true); }));
  // OnQuit kills by this target; without it the sequence would not be found.
  seq.SetTarget(this);

  CountUnlockedRole(rosterSize);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(finishBGM);
}

// The count goes on growing after the roster has wrapped around; it is only reported while it
// names a character of the roster.
void UnlockUI::CountUnlockedRole(int rosterSize) {
  eng::Prefs& prefs = world().prefs();
  int k = prefs.GetInt(role_num_key, 1);
  // In a roster of 5 the first show reads the default 1, reports it and stores 2; the fifth
  // reports 5, and the sixth only stores 7. The third show also sends the Adjust event, provided
  // the roster has at least 3 characters.
  if (rosterSize >= k) {
    if (k == 3) AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenThirdCharacter);
    AnalyticsEvents::TrackUserUpdateProperty("role_num", k);
  }
  prefs.SetInt(role_num_key, k < INT_MAX ? k + 1 : k);  // a damaged store may hold any number
  prefs.Save();
}

void UnlockUI::OnClickNextBtn() {
  if (onNextCharacter) onNextCharacter();
  OnQuit();
}

void UnlockUI::OnQuit() {
  Effect(false);
  // An entry still running would go on pulling the panel in against the slide out, and its last
  // step would start the effect again after it was stopped.
  eng::tw::Kill(this);
  SlidingScreen::SlideOut(node(), panel.get(), duration);
}

}  // namespace bb
