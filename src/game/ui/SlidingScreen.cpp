/*
 * Parks a screen off to the side and slides it back there later; both paths leave the node
 * inactive.
 */
#include "game/ui/SlidingScreen.h"

#include "engine/ui/UITween.h"

namespace bb {

eng::Ref<eng::RectTransform> SlidingScreen::Park(eng::Node* screen, eng::Button* nextBtn,
                                                 std::function<void()> onNext) {
  eng::Ref<eng::RectTransform> panel(eng::RectTransform::Of(screen));
  screen->SetActive(false);
  if (panel) panel->SetAnchoredPosition(kParkedPos);
  if (nextBtn) {
    // Earlier listeners go first, so parking the same screen twice does not make one click call
    // two handlers.
    nextBtn->RemoveAllListeners();
    nextBtn->AddListener(std::move(onNext));
  }
  return panel;
}

void SlidingScreen::SlideOut(eng::Node* screen, eng::RectTransform* panel, float duration) {
  if (!panel) {
    screen->SetActive(false);
    return;
  }
  // The tween ends after this call has returned, so the callback is tied to the screen still being
  // alive.
  eng::tw::AnchorPos(panel, kParkedPos, duration)
      .OnComplete(eng::WhileAlive(screen, [](eng::Node* n) { n->SetActive(false); }));
}

}  // namespace bb
