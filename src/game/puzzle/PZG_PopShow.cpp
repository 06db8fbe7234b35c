/*
 * Two timed sequences written as routines: a press starts Pop, and PZG_ShowFocus starts Focus,
 * which runs another element's Pop as one of its steps. The tweens run beside the routines, so the
 * waits alone set the pace. Both ways into Pop share showing_, and a call during a pop returns at
 * once.
 */
#include "game/puzzle/PZG_PopShow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"

namespace bb {

void PZG_PopShow::OnPointerDown(const eng::PointerEventData& e) {
  PZG_Base::OnPointerDown(e);
  if (gameState == GameState::Start && node()->activeInHierarchy()) StartRoutine(Pop());
}

eng::Routine PZG_PopShow::Pop() {
  if (showing_) co_return;
  showing_ = true;
  if (eng::UIImage* img = showImg.get()) eng::tw::Fade(img, 1, 0.6);
  // Counted from the start of the fade-in, so the picture is at full strength for about 0.9 s, and
  // showing_ clears after 1.8 s.
  co_await eng::Wait(1.5);
  if (eng::UIImage* img = showImg.get()) eng::tw::Fade(img, 0, 0.3);
  co_await eng::Wait(0.3);
  showing_ = false;
}

void PZG_ShowFocus::PZG_Start() {
  PZG_Base::PZG_Start();
  eng::Node* circle = focusCircle.get();
  focusRend = eng::Ref<eng::SpriteRenderer>(
      circle ? circle->GetComponentInChildren<eng::SpriteRenderer>(true) : nullptr);
  focusImg = eng::Ref<eng::UIImage>(
      circle && !focusRend ? circle->GetComponentInChildren<eng::UIImage>(true) : nullptr);
  // A restart drops the sequence still under way, or two would drive the ring at once.
  StopAllRoutines();
  if (node()->activeInHierarchy()) StartRoutine(Focus());
}

void PZG_ShowFocus::SetFocusAlpha(float a) {
  if (eng::SpriteRenderer* r = focusRend.get()) r->color.a = a;
  if (eng::UIImage* img = focusImg.get()) img->color.a = a;
}

eng::Routine PZG_ShowFocus::Focus() {
  // An earlier run leaves the ring faded to 0.
  SetFocusAlpha(1);
  if (eng::Skeleton* s = skeletonView.get()) {
    s->ClearTracks();
    eng::Ref<eng::Skeleton> ref(s);
    s->SetAnimation(0, "1_1", false)->onComplete = [ref](eng::TrackEntry&) {
      if (eng::Skeleton* k = ref.get()) k->SetAnimation(0, "1", true);
    };
  }
  co_await eng::Wait(1.5);
  if (eng::Node* circle = focusCircle.get()) eng::tw::Scale(circle, 3.0f, 1);
  co_await eng::Wait(1);
  if (PZG_PopShow* pop = popShow.get()) StartRoutine(pop->Pop());
  // Outlasts the 1.8 s of the pop, so the picture is gone before the ring widens, 4.5 s after the
  // start.
  co_await eng::Wait(2);
  if (eng::Node* circle = focusCircle.get()) eng::tw::Scale(circle, 20.0f, 2);
  if (eng::SpriteRenderer* r = focusRend.get()) {
    eng::Ref<eng::SpriteRenderer> ref(r);
    eng::tw::Float(
        world(), r, [ref] { return ref.get() ? ref->color.a : 0.0f; },
        [ref](float a) {
          if (ref.get()) ref->color.a = a;
        },
        0, 0.6);
  }
  if (eng::UIImage* img = focusImg.get()) eng::tw::Fade(img, 0, 0.6);
  // Ends the element while the last tweens still run: 2 s of widening and 0.6 s of fading.
  PZG_End();
}

ENG_REGISTER(PZG_PopShow) {
  t.Base<PZG_Base>().Field("showImg", &PZG_PopShow::showImg);
}

ENG_REGISTER(PZG_ShowFocus) {
  t.Base<PZG_Base>()
      .Field("focusCircle", &PZG_ShowFocus::focusCircle)
      .Field("popShow", &PZG_ShowFocus::popShow)
      .Field("skeletonView", &PZG_ShowFocus::skeletonView);
}

}  // namespace bb
