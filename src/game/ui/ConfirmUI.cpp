/*
 * Opens and closes a confirmation dialog with tween sequences and holds the one action waiting for
 * an answer; AspectScale, separate from it, sizes a node from the camera's aspect. Ask and OnShow
 * both go through Open, which drops any earlier action, and both answers close through OnQuit.
 * isShowing follows the calls and not the tweens, so it is already false while the dialog is still
 * shrinking.
 */
#include "game/ui/ConfirmUI.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(ConfirmUI) {
  t.Field("duration", &ConfirmUI::duration)
      .Field("panel", &ConfirmUI::panel)
      .Field("background", &ConfirmUI::background)
      .Field("message", &ConfirmUI::message)
      .Field("messageKey", &ConfirmUI::messageKey)
      .Method("OnShow", &ConfirmUI::OnShow)
      .Method("OnConfirm", &ConfirmUI::OnConfirm)
      .Method("OnQuit", &ConfirmUI::OnQuit)
      .Method("OnCancel", &ConfirmUI::OnCancel);
}

ENG_REGISTER(AspectScale) {
  t.Field("k", &AspectScale::k).Method("CheckAspect", &AspectScale::CheckAspect);
}

void ConfirmUI::Open(const std::string& questionKey) {
  pending_ = nullptr;
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  if (message && texts && !questionKey.empty()) {
    std::string question = texts->GetLocalizedValue(questionKey);
    if (!question.empty()) message->SetText(question);
  }
  node()->SetActive(true);
  isShowing = true;
  // Appended tweens run in turn, so with the default duration of 0.5 the background takes the
  // first 0.5 s and the panel the next.
  auto seq = eng::tw::NewSequence(world());
  if (background) {
    background->alpha = 0;
    seq.Append(eng::tw::Fade(background.get(), 1, duration));
  }
  if (panel) {
    panel->SetLocalScale({0, 0, 0});
    seq.Append(eng::tw::Scale(panel.get(), 1.0f, duration).SetEase(eng::Ease::OutBack));
  }
}

void ConfirmUI::Ask(const std::string& questionKey, std::function<void()> onConfirm) {
  Open(questionKey.empty() ? messageKey : questionKey);
  // Stored after Open, because Open clears pending_.
  pending_ = std::move(onConfirm);
}

void ConfirmUI::OnConfirm() {
  // Taken out first, because OnQuit clears pending_ and the action would be lost.
  std::function<void()> action = std::move(pending_);
  OnQuit();
  if (action) action();
}

void ConfirmUI::OnQuit() {
  pending_ = nullptr;
  isShowing = false;
  auto seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::Scale(panel.get(), 0.0f, duration));
  // Joined, so it runs alongside the panel's shrinking; the node is deactivated after both.
  if (background) seq.Join(eng::tw::Fade(background.get(), 0, duration));
  seq.AppendCallback(eng::WhileAlive(node(), [](eng::Node* n) { n->SetActive(false); }));
}

void AspectScale::Awake() {
  defaultAspect = 1.9444444f;
  CheckAspect();
}

void AspectScale::CheckAspect() {
  eng::Camera* cam = eng::Camera::Main(world());
  curAspect = cam ? cam->Aspect() : 9.0f / 16.0f;
  if (curAspect <= 0) return;
  // At the default aspect the scale is k itself; at the 9:16 fallback it is 1.9444 / 0.5625 *
  // 0.2645, about 0.914.
  float s = defaultAspect / curAspect * k;
  node()->SetLocalScale({s, s, s});
}

}  // namespace bb
