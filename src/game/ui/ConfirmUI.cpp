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
      .Method("OnShow", &ConfirmUI::OnShow)
      .Method("OnQuit", &ConfirmUI::OnQuit)
      .Method("OnCancel", &ConfirmUI::OnCancel);
}

ENG_REGISTER(AspectScale) {
  t.Field("k", &AspectScale::k).Method("CheckAspect", &AspectScale::CheckAspect);
}

void ConfirmUI::OnShow() {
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

void ConfirmUI::OnQuit() {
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
