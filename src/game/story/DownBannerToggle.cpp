#include "game/story/DownBannerToggle.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SaveKeys.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(DownBannerToggle) {
  t.Base<eng::ToggleGroup>()
      .Field("redDot", &DownBannerToggle::redDot)
      .Field("btnHint", &DownBannerToggle::btnHint)
      .Field("tutorialHand", &DownBannerToggle::tutorialHand)
      .Field("unlockMsg", &DownBannerToggle::unlockMsg)
      .Field("showLetter", &DownBannerToggle::showLetter)
      .Field("storyToggle", &DownBannerToggle::storyToggle)
      .Method("Refresh", &DownBannerToggle::Refresh)
      .Method("ShowStory", &DownBannerToggle::ShowStory)
      .Method("RefreshUnlockLevel", &DownBannerToggle::RefreshUnlockLevel);
}

void DownBannerToggle::Start() {
  eng::ToggleGroup::Start();
  for (eng::Toggle* toggle : toggles())
    toggle->AddListener(
        eng::WhileAlive(this, [ref = eng::Ref<eng::Toggle>(toggle)](DownBannerToggle* bar, bool) {
          if (ref) bar->ToggleValueChanged(ref.get());
        }));
  Refresh(false);
}

void DownBannerToggle::Refresh(bool onFinish) {
  eng::Prefs& prefs = world().prefs();
  if (prefs.GetInt(SaveKeys::kUnlockStory, 0) != 1 && SaveKeys::MakeupLevelFinished(prefs)) {
    // The finish screen's Next unlocks the stories; a player who left the game on that screen
    // never tapped it, but the saved progress holds the finished level: the tab opens as if they
    // had, hand and all.
    prefs.SetInt(SaveKeys::kUnlockStory, 1);
    prefs.Save();
    onFinish = onFinish || prefs.GetInt(SaveKeys::kEnterStory, 0) == 0;
  }
  if (prefs.GetInt(SaveKeys::kUnlockStory, 0) == 1) {
    if (btnHint) {
      btnHint->SetActive(false);
      if (auto* tab = btnHint->GetComponentInParent<eng::Toggle>()) tab->interactable = true;
    }
    if (prefs.GetInt(SaveKeys::kEnterStory, 0) == 0 && redDot) redDot->SetActive(true);
  }
  if (onFinish && tutorialHand) tutorialHand->SetActive(true);
}

void DownBannerToggle::ShowStory() {
  if (!storyToggle) return;
  storyToggle->SetIsOnWithoutNotify(true);
  ToggleValueChanged(storyToggle.get());
}

// A makeup tool slides the bar away while the player works and back when the tool is done. The
// story mode has no such tool, and without the bar its player could not get back: the bar shows
// there, and returns to where the tool left it when the makeup tab is back on.
void DownBannerToggle::KeepBarForMode(bool story) {
  auto* rect = eng::RectTransform::Of(node());
  if (!rect) return;
  if (story) {
    // A slide the tool started runs to its end first: where it ends is where the makeup mode
    // wants the bar.
    eng::tw::Kill(rect, true);
    makeupBarY_ = rect->anchoredPosition.y;
    storyBar_ = true;
    rect->SetAnchoredPosition({rect->anchoredPosition.x, 0});
  } else if (storyBar_) {
    storyBar_ = false;
    rect->SetAnchoredPosition({rect->anchoredPosition.x, makeupBarY_});
  }
}

// A tool that was starting as the player switched may slide the bar away a moment later.
void DownBannerToggle::LateUpdate() {
  if (!storyBar_) return;
  auto* rect = eng::RectTransform::Of(node());
  if (rect && rect->anchoredPosition.y != 0) KeepBarForMode(true);
}

void DownBannerToggle::ToggleValueChanged(eng::Toggle* toggle) {
  if (!toggle || !toggle->isOn) return;
  KeepBarForMode(toggle == storyToggle.get());
  if (auto* element = toggle->GetComponent<PZG_Base>()) element->OnCall(node());
  eng::Prefs& prefs = world().prefs();
  // The hand pointing at the story tab has done its job once the tab is open.
  if (toggle == storyToggle.get() && tutorialHand) tutorialHand->SetActive(false);
  if (toggle == storyToggle.get() && prefs.GetInt(SaveKeys::kEnterStory, 0) == 0) {
    if (showLetter) showLetter->SetActive(true);
    prefs.SetInt(SaveKeys::kEnterStory, 1);
    prefs.Save();
    if (redDot) redDot->SetActive(false);
  }
}

}  // namespace bb
