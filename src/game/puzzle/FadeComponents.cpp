/*
 * Drives the alpha, enabled and active states of pictures, groups, sprites and panels over time.
 * Work that has to wait takes one of two paths: a routine, started only while the node is active
 * in the hierarchy, or a tween or sequence made on the world. Cover effects split their work
 * between a base routine and the virtual CenterCall, which FadePage overrides to change pages
 * while the cover is up. Follow-up actions of the tween paths run from callbacks, which check the
 * objects they touch before using them.
 */
#include "game/puzzle/FadeComponents.h"

#include <random>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/GameLog.h"

namespace bb {

ENG_REGISTER(PZG__Component_DelayShow) {
  t.Base<PZG__Component>()
      .Field("showGameobjs", &PZG__Component_DelayShow::showGameobjs)
      .Field("delay", &PZG__Component_DelayShow::delay);
}
// Despite its name, hideGameobjs is the list this component shows; the name is bound as it stands.
ENG_REGISTER(PZG__Component_ShowImage) {
  t.Base<PZG__Component>()
      .Field("fade", &PZG__Component_ShowImage::fade)
      .Field("delay", &PZG__Component_ShowImage::delay)
      .Field("hideGameobjs", &PZG__Component_ShowImage::hideGameobjs);
}
ENG_REGISTER(PZG__Component_HideImage) {
  t.Base<PZG__Component>()
      .Field("delay", &PZG__Component_HideImage::delay)
      .Field("duration", &PZG__Component_HideImage::duration)
      .Field("hideGameobjs", &PZG__Component_HideImage::hideGameobjs);
}
ENG_REGISTER(PZG__Component_ShowImageThenHide) {
  t.Base<PZG__Component>()
      .Field("hideTime", &PZG__Component_ShowImageThenHide::hideTime)
      .Field("hideGameobjs", &PZG__Component_ShowImageThenHide::hideGameobjs);
}
ENG_REGISTER(PZG__Component_ImgFade) {
  t.Base<PZG__Component>()
      .Field("imgs", &PZG__Component_ImgFade::imgs)
      .Field("duration", &PZG__Component_ImgFade::duration);
}
ENG_REGISTER(PZG__Component_FadePage) {
  t.Base<PZG__Component_ImgFade>()
      .Field("withPos", &PZG__Component_FadePage::withPos)
      .Field("hidePage", &PZG__Component_FadePage::hidePage)
      .Field("showPage", &PZG__Component_FadePage::showPage);
}
ENG_REGISTER(PZG__Component_ImgFadeOnly) {
  t.Base<PZG__Component>()
      .Field("imgs", &PZG__Component_ImgFadeOnly::imgs)
      .Field("duration", &PZG__Component_ImgFadeOnly::duration)
      .Field("delay", &PZG__Component_ImgFadeOnly::delay)
      .Field("fade", &PZG__Component_ImgFadeOnly::fade);
}
ENG_REGISTER(PZG__Component_FadeCanvas) {
  t.Base<PZG__Component>()
      .Field("canvas", &PZG__Component_FadeCanvas::canvas)
      .Field("duration", &PZG__Component_FadeCanvas::duration)
      .Field("delay", &PZG__Component_FadeCanvas::delay)
      .Field("hideCanvas", &PZG__Component_FadeCanvas::hideCanvas)
      .Field("fadeAnim", &PZG__Component_FadeCanvas::fadeAnim)
      .Field("startPZG_Arr", &PZG__Component_FadeCanvas::startPZG_Arr);
}
ENG_REGISTER(PZG__Component_Sprite_Fade) {
  t.Base<PZG__Component>()
      .Field("fadeMode", &PZG__Component_Sprite_Fade::fadeMode)
      .Field("targetSprite", &PZG__Component_Sprite_Fade::targetSprite)
      .Field("duration", &PZG__Component_Sprite_Fade::duration)
      .Field("delay", &PZG__Component_Sprite_Fade::delay)
      .Field("isDeactive", &PZG__Component_Sprite_Fade::isDeactive);
}
ENG_REGISTER(PZG__Component_SwitchPanel) {
  t.Base<PZG__Component>()
      .Field("inRt", &PZG__Component_SwitchPanel::inRt)
      .Field("outRt", &PZG__Component_SwitchPanel::outRt)
      .Field("duration", &PZG__Component_SwitchPanel::duration)
      .Field("startPZG_Arr", &PZG__Component_SwitchPanel::startPZG_Arr);
}
ENG_REGISTER(PZG__Component_RandomShow) {
  t.Base<PZG__Component>()
      .Field("targets", &PZG__Component_RandomShow::targets)
      .Field("delay", &PZG__Component_RandomShow::delay)
      .Method("Refresh", &PZG__Component_RandomShow::Refresh);
}
ENG_REGISTER(PZG__Component_ShowLostDelay) {
  t.Base<PZG__Component>();
}

namespace {

// The own-default rule for picture lists.
void OwnImageIfEmpty(std::vector<eng::Ref<eng::UIImage>>& list, const eng::Component* self) {
  // An empty list is filled once and stays filled, so later activations reuse the own picture. A
  // list whose entries are all null is not empty and gets no fallback.
  if (!list.empty()) return;
  if (auto* own = self->GetComponent<eng::UIImage>()) list.emplace_back(own);
}

}  // namespace

// ---- delayed show -------------------------------------------------------------------------------

void PZG__Component_DelayShow::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The setter does nothing: the tween only measures delay, and its completion does the work.
  // WhileAlive guards the callback, which reads members through this.
  eng::tw::Value(world(), 0, 1, delay, [](float) {})
      .SetTarget(this)
      .OnComplete(eng::WhileAlive(this, [this] {
        for (auto& target : showGameobjs)
          if (target) target->SetActive(true);
      }));
}

// ---- pictures -----------------------------------------------------------------------------------

void PZG__Component_ShowImage::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  OwnImageIfEmpty(hideGameobjs, this);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_ShowImage::Act() {
  for (auto& ref : hideGameobjs) {
    eng::UIImage* img = ref.get();
    if (!img) continue;
    img->SetEnabled(true);
    if (fade <= 0) {
      img->SetAlpha(1);
    } else {
      // Alpha goes to 0 before the fade so that a picture already visible also starts from
      // nothing; with fade at 0 or below it jumps straight to 1.
      img->SetAlpha(0);
      eng::tw::Fade(img, 1, fade);
    }
  }
}

eng::Routine PZG__Component_ShowImage::Later() {
  co_await eng::Wait(delay);
  Act();
}

void PZG__Component_HideImage::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_HideImage::Act() {
  for (auto& ref : hideGameobjs)
    if (ref) eng::tw::Fade(ref.get(), 0, duration);
}

eng::Routine PZG__Component_HideImage::Later() {
  co_await eng::Wait(delay);
  Act();
}

void PZG__Component_ShowImageThenHide::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Drops the pending hide of an earlier flash. With hideTime 0.3, activations at 0 and 0.2
  // seconds hide at 0.5; without this the first flash would hide the pictures at 0.3.
  StopAllRoutines();
  if (node()->activeInHierarchy()) StartRoutine(Flash());
}

eng::Routine PZG__Component_ShowImageThenHide::Flash() {
  for (auto& img : hideGameobjs) {
    if (!img) continue;
    img->SetEnabled(true);
    img->SetAlpha(1);
  }
  co_await eng::Wait(hideTime);
  for (auto& img : hideGameobjs) {
    if (!img) continue;
    img->SetEnabled(false);
    img->SetAlpha(0);
  }
}

// ---- covers and pages ---------------------------------------------------------------------------

void PZG__Component_ImgFade::ActiveStuff(eng::Node* n) {
  // The check comes before the base call, so a disabled component skips the base step too.
  if (!enabled()) return;
  PZG__Component::ActiveStuff(n);
  OwnImageIfEmpty(imgs, this);
  if (node()->activeInHierarchy()) StartRoutine(Cover());
}

void PZG__Component_ImgFade::FadeAll(float to, float seconds) {
  for (auto& img : imgs)
    if (img) eng::tw::Fade(img.get(), to, seconds);
}

eng::Routine PZG__Component_ImgFade::Cover() {
  // One half covers and the other uncovers: with duration 1 the fade in takes 0.5 seconds, the
  // change happens behind the cover, and the fade out ends at 1.
  float half = duration / 2;
  FadeAll(1, half);
  co_await eng::Wait(half);
  // Comes before CenterCall, so the element is called before any page changes. FadePage's
  // CenterCall makes a second call, after the change.
  if (PZG_Base* element = Element()) element->OnCall(node());
  CenterCall();
  FadeAll(0, half);
}

void PZG__Component_FadePage::CenterCall() {
  if (eng::CanvasGroup* page = hidePage.get()) {
    // Alpha alone would leave an invisible page that still takes hits, so blocksRaycasts changes
    // with it. The move sets x and keeps y.
    page->alpha = 0;
    page->blocksRaycasts = false;
    if (withPos)
      if (auto* rt = eng::RectTransform::Of(page->node()))
        rt->SetAnchoredPosition({2000, rt->anchoredPosition.y});
  }
  if (eng::CanvasGroup* page = showPage.get()) {
    page->alpha = 1;
    page->blocksRaycasts = true;
    if (withPos)
      if (auto* rt = eng::RectTransform::Of(page->node()))
        rt->SetAnchoredPosition({0, rt->anchoredPosition.y});
  }
  if (PZG_Base* element = Element()) element->OnCall(node());
}

void PZG__Component_ImgFadeOnly::ActiveStuff(eng::Node* n) {
  if (!enabled()) return;
  PZG__Component::ActiveStuff(n);
  OwnImageIfEmpty(imgs, this);
  if (node()->activeInHierarchy()) StartRoutine(Run());
}

eng::Routine PZG__Component_ImgFadeOnly::Run() {
  co_await eng::Wait(delay);
  for (auto& img : imgs)
    if (img) eng::tw::Fade(img.get(), fade, duration);
}

void PZG__Component_FadeCanvas::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::CanvasGroup* group = canvas.get();
  // Without a group there is no fade to wait for: the start list goes off at once, and delay and
  // duration play no part.
  if (!group) return StartEach(startPZG_Arr);
  // Stops a fade still running on the group, along with its closing callback. This works across
  // activations because the sequence below takes the group as its target.
  eng::tw::Kill(world(), group);
  group->node()->SetActive(true);
  bool in = fadeAnim == FadeAnimation::FadeIn;
  group->alpha = in ? 0.0f : 1.0f;
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(group);
  seq.AppendInterval(delay);
  seq.Append(eng::tw::Fade(group, in ? 1.0f : 0.0f, duration));
  // The sequence is tied to the group, not to this component, so the callback holds a Ref and
  // checks it instead of capturing this. canvas is checked again since it may have gone during the
  // fade.
  seq.AppendCallback([self = eng::Ref<PZG__Component_FadeCanvas>(this), in] {
    if (!self) return;
    if (!in && self->hideCanvas && self->canvas) self->canvas->node()->SetActive(false);
    StartEach(self->startPZG_Arr);
  });
}

// ---- sprite layers ------------------------------------------------------------------------------

void PZG__Component_Sprite_Fade::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::SpriteRenderer* sprite = targetSprite.get();
  if (!sprite) return;
  // Kills through the stored handle, so an earlier fade can't go on writing alpha or switch the
  // node off during the new one.
  sequence.Kill();
  bool in = fadeMode == FadeAnimation::FadeIn;
  if (in) sprite->node()->SetActive(true);
  sequence = eng::tw::NewSequence(world());
  sequence.SetTarget(this);
  sequence.AppendInterval(delay);
  // Reads the present alpha as its start instead of resetting it, so a fade reversed halfway goes
  // on from there, say from 0.4 back to 1.
  sequence.Append(eng::tw::Float(
      world(), sprite, [sprite] { return sprite->color.a; },
      [sprite](float a) { sprite->color.a = a; }, in ? 1.0f : 0.0f, duration));
  if (!in && isDeactive)
    sequence.AppendCallback([target = eng::Ref<eng::SpriteRenderer>(sprite)] {
      if (target) target->node()->SetActive(false);
    });
}

// ---- panels -------------------------------------------------------------------------------------

void PZG__Component_SwitchPanel::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(this);
  if (inRt) {
    inRt->node()->SetActive(true);
    inRt->SetAnchoredPosition({1440, 0});
  }
  if (outRt)
    seq.Append(eng::tw::AnchorPos(outRt.get(), {-1440, 0}, duration).SetEase(eng::Ease::Linear));
  if (inRt) seq.Join(eng::tw::AnchorPos(inRt.get(), {0, 0}, duration).SetEase(eng::Ease::Linear));
  // Keeps the callback at duration whether or not there is a panel to move: with duration 1, a
  // slide gives 1 + 0, and no panels give 0 + 1.
  seq.AppendInterval(outRt || inRt ? 0 : duration);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (outRt) outRt->node()->SetActive(false);
    StartEach(startPZG_Arr);
  }));
}

// ---- random pick --------------------------------------------------------------------------------

void PZG__Component_RandomShow::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (targets.empty() || !node()->activeInHierarchy()) return;
  StartRoutine(Pick());
}

eng::Routine PZG__Component_RandomShow::Pick() {
  HideAll();
  co_await eng::Wait(delay);
  // Pictures may have been enabled during the wait, for example by an overlapping pick: with delay
  // 0.9, activations at 0 and 0.5 show one at 0.9, and the second pick clears it at 1.4.
  HideAll();
  // The list may have changed during the wait, and size() - 1 on an empty list would wrap to a
  // huge bound. The bounds are inclusive, so three targets give 0 to 2.
  if (targets.empty()) co_return;
  std::uniform_int_distribution<size_t> pick(0, targets.size() - 1);
  if (eng::UIImage* chosen = targets[pick(world().random())].get()) chosen->SetEnabled(true);
}

void PZG__Component_RandomShow::HideAll() {
  for (auto& img : targets)
    if (img) img->SetEnabled(false);
}

void PZG__Component_RandomShow::Refresh() {
  // Node activity decides, not the image's enabled flag, so targets hidden by HideAll stay in the
  // list. Removal is lasting: a node switched on later does not return.
  std::erase_if(targets, [](const eng::Ref<eng::UIImage>& img) {
    return !img || !img->node()->activeInHierarchy();
  });
  GameLog::Log("RandomShow targets: " + std::to_string(targets.size()), node());
  if (targets.size() > 1) return;
  // Cancels a waiting pick before the element ends, so the last target is not shown afterwards.
  StopAllRoutines();
  if (PZG_Base* element = Element()) element->PZG_End();
}

void PZG__Component_ShowLostDelay::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::tw::Value(world(), 0, 1, delay, [](float) {}).SetTarget(this);
}

}  // namespace bb
