/*
 * Implements independent behaviours for story pictures: passing pointer events on, stencil
 * cut-outs, hiding on click, blinking, spinning, particle groups and a badge driven by a stored
 * flag. Each works on its own node or on the nodes assigned to it, and they share no state with
 * one another. TouchHide and the particle group are called through the methods registered here,
 * while the rest of the code runs from engine callbacks and pointer events.
 */
#include "game/ui/StoryUIBehaviours.h"

#include "engine/base/Prefs.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITween.h"
#include "game/common/SaveKeys.h"

namespace bb {

ENG_REGISTER(UI_Raycast_throw) {}
ENG_REGISTER(CutoutMaskUI) {}
ENG_REGISTER(SearchLight) {
  t.Base<CutoutMaskUI>();
}
ENG_REGISTER(TouchHide) {
  t.Method("OnPointerClick", &TouchHide::OnPointerClick);
}
ENG_REGISTER(FlashAnim) {}
ENG_REGISTER(Autorotate) {
  t.Field("rotationSpeed", &Autorotate::rotationSpeed).Field("localSpace", &Autorotate::localSpace);
}
ENG_REGISTER(TemplateCompleteParticle) {
  t.Field("allParticleSystemList", &TemplateCompleteParticle::allParticleSystemList)
      .Method("AllParticlePlay", &TemplateCompleteParticle::AllParticlePlay)
      .Method("AllParticleStop", &TemplateCompleteParticle::AllParticleStop);
}
ENG_REGISTER(Freeze) {}
ENG_REGISTER(CatDex) {
  t.Field("catDexAnim", &CatDex::catDexAnim).Field("icon", &CatDex::icon);
}

namespace {

// Sends the event to the first UI object under the pointer, other than the one it came to, that
// handles events of kind H.
template <class H, class Send>
void ThrowThrough(eng::World& world, const eng::PointerEventData& e, Send send) {
  // The object that was hit, or the pressed one when there is no hit; the loop steps past it to
  // reach what lies beneath.
  eng::Node* current = e.hit ? e.hit.get() : e.pressed.get();
  for (eng::Graphic* g : eng::Canvas::RaycastAll(world, e.position)) {
    if (!g || g->node() == current) continue;
    eng::Node* handler = eng::FindHandler<H>(g->node());
    // A graphic's handler can turn out to be the node the event came from; sending it there again
    // would call the same forwarding method over and over.
    if (!handler || handler == current || handler == e.target.get()) continue;
    // The target is changed on a copy, so the caller's event keeps its own.
    eng::PointerEventData passed = e;
    passed.target = eng::Ref<eng::Node>(handler);
    eng::SendOnNode<H>(handler, [&](H& h) { send(h, passed); });
    // One receiver is enough: handlers further down the stack must not react to the same press.
    return;
  }
}

}  // namespace

void UI_Raycast_throw::OnPointerDown(const eng::PointerEventData& e) {
  ThrowThrough<eng::PointerDownHandler>(
      world(), e,
      [](eng::PointerDownHandler& h, const eng::PointerEventData& ev) { h.OnPointerDown(ev); });
}

// The release is raycast afresh at its own position, so after a drag it can reach a different node
// than the press did.
void UI_Raycast_throw::OnPointerUp(const eng::PointerEventData& e) {
  ThrowThrough<eng::PointerUpHandler>(
      world(), e,
      [](eng::PointerUpHandler& h, const eng::PointerEventData& ev) { h.OnPointerUp(ev); });
}

void CutoutMaskUI::Awake() {
  auto* graphic = GetComponent<eng::Graphic>();
  if (!graphic) return;
  eng::MaterialPtr base = graphic->material ? graphic->material : eng::Material::DefaultUI();
  if (!base) return;
  // Other pictures may use the same material, and setting the stencil on it directly would change
  // them too.
  eng::MaterialPtr own = base->Clone();
  // 6 is the "not equal" comparison: with reference 1, a pixel where a mask wrote 1 is skipped and
  // one that holds 0 is drawn.
  own->SetInt("_StencilComp", 6);
  // The scene's masks ("UI/StencilWrite") write 1; a picture whose material names no reference
  // of its own is left out where they drew.
  if (!own->HasProperty("_Stencil")) own->SetInt("_Stencil", 1);
  graphic->material = own;
}

void TouchHide::OnPointerClick() {
  if (auto* group = GetComponent<eng::CanvasGroup>()) {
    group->alpha = 0;
    // Alpha alone would leave an invisible group that still catches taps.
    group->blocksRaycasts = false;
  } else {
    node()->SetActive(false);
  }
}

void FlashAnim::Start() {
  if (auto* image = GetComponent<eng::Graphic>())
    eng::tw::Fade(image, 0, 1).SetLoops(-1, eng::LoopType::Yoyo);
}

void Autorotate::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
  // over a 0.02 s frame gives a step of 1.8 degrees.
  eng::Quat step = eng::Quat::FromEuler(rotationSpeed * world().deltaTime());
  if (localSpace)
    node()->SetLocalRotation(node()->localRotation() * step);
  else
    node()->SetRotation(node()->rotation() * step);
}

void TemplateCompleteParticle::AllParticlePlay() {
  for (auto& p : allParticleSystemList)
    if (p) p->Play();
}

void TemplateCompleteParticle::AllParticleStop() {
  for (auto& p : allParticleSystemList)
    if (p)
      for (auto* each : p->node()->GetComponentsInChildren<eng::ParticleEffect>(true))
        each->Stop();
}

void CatDex::Update() {
  // Spares a preference lookup on the other frames; at 60 frames per second a request is noticed
  // within about 0.7 s.
  if (world().frameCount() % 41 != 0) return;
  eng::Prefs& prefs = world().prefs();
  if (prefs.GetInt(SaveKeys::kAnimCatDex, 0) == 0) return;
  if (catDexAnim) catDexAnim->node()->SetActive(true);
  if (icon) icon->SetActive(false);
  // Reset and saved at once, so neither the next check nor a restart plays the same request again.
  // This happens even when no animation or icon is assigned.
  prefs.SetInt(SaveKeys::kAnimCatDex, 0);
  prefs.Save();
}

}  // namespace bb
