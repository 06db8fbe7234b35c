#include "game/ui/ConfirmUI.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"

namespace bb {

ENG_REGISTER(ConfirmUI) {
  t.Field("duration", &ConfirmUI::duration)
      .Field("panel", &ConfirmUI::panel)
      .Field("background", &ConfirmUI::background)
      .Field("message", &ConfirmUI::message)
      .Method("OnShow", &ConfirmUI::OnShow)
      .Method("OnConfirm", &ConfirmUI::OnConfirm)
      .Method("OnQuit", &ConfirmUI::OnQuit)
      .Method("OnCancel", &ConfirmUI::OnCancel);
}

ENG_REGISTER(AspectScale) {
  t.Field("k", &AspectScale::k).Method("CheckAspect", &AspectScale::CheckAspect);
}

// The dialog sits in the scene from the start, so it is found and its texts are set before the
// first question; it hides until asked (unless it was asked before it started).
void ConfirmUI::Start() {
  if (!shown_) node()->SetActive(false);
}

void ConfirmUI::OnShow() {
  pending_ = nullptr;
  shown_ = true;
  node()->SetActive(true);
  isShowing = true;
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

void ConfirmUI::Ask(const std::string& question, std::function<void()> onConfirm) {
  if (message && !question.empty()) message->SetText(question);
  OnShow();
  pending_ = std::move(onConfirm);
}

void ConfirmUI::OnConfirm() {
  std::function<void()> action = std::move(pending_);
  OnQuit();
  if (action) action();
}

void ConfirmUI::OnQuit() {
  pending_ = nullptr;
  isShowing = false;
  auto seq = eng::tw::NewSequence(world());
  if (panel) seq.Append(eng::tw::Scale(panel.get(), 0.0f, duration));
  if (background) seq.Join(eng::tw::Fade(background.get(), 0, duration));
  seq.AppendCallback(eng::WhileAlive(node(), [](eng::Node* n) { n->SetActive(false); }));
}

void AspectScale::Awake() {
  defaltAspect = 1.9444444f;
  CheckAspect();
}

void AspectScale::CheckAspect() {
  eng::Camera* cam = eng::Camera::Main(world());
  curAspect = cam ? cam->Aspect() : 9.0f / 16.0f;
  if (curAspect <= 0) return;
  float s = defaltAspect / curAspect * k;
  node()->SetLocalScale({s, s, s});
}

}  // namespace bb
