/*
 * Play, PlayOne and Pause work through a routine: an activation stops the one in progress and
 * starts a new one if the node is active, so a repeated dispatch begins again with the delay.
 * Completion comes back through a shared flag, which the animation handlers set and
 * EndWhenFinished polls, so the element is ended from the routine and not from inside a handler.
 * Speed has no routine and carries curScale from one activation to the next.
 */
#include "game/puzzle/SkeletonComponents.h"

#include <algorithm>
#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_SkeletonPlay) {
  t.Base<PZG__Component>()
      .Field("forceStopBefore", &PZG__Component_SkeletonPlay::forceStopBefore)
      .Field("delay", &PZG__Component_SkeletonPlay::delay)
      .Field("endAnim", &PZG__Component_SkeletonPlay::endAnim)
      .Field("loop", &PZG__Component_SkeletonPlay::loop)
      .Field("autoEnd", &PZG__Component_SkeletonPlay::autoEnd)
      .Field("skeletonArr", &PZG__Component_SkeletonPlay::skeletonArr);
}
ENG_REGISTER(PZG__Component_SkeletonPlayOne) {
  t.Base<PZG__Component>()
      .Field("forceStopBefore", &PZG__Component_SkeletonPlayOne::forceStopBefore)
      .Field("delay", &PZG__Component_SkeletonPlayOne::delay)
      .Field("loop", &PZG__Component_SkeletonPlayOne::loop)
      .Field("autoEnd", &PZG__Component_SkeletonPlayOne::autoEnd)
      .Field("animName", &PZG__Component_SkeletonPlayOne::animName)
      .Field("skeletonArr", &PZG__Component_SkeletonPlayOne::skeletonArr);
}
ENG_REGISTER(PZG__Component_SkeletonPause) {
  t.Base<PZG__Component>()
      .Field("delay", &PZG__Component_SkeletonPause::delay)
      .Field("duration", &PZG__Component_SkeletonPause::duration)
      .Field("skeletonArr", &PZG__Component_SkeletonPause::skeletonArr);
}
ENG_REGISTER(PZG__Component_SkeletonSpeed) {
  t.Base<PZG__Component>()
      .Field("startScale", &PZG__Component_SkeletonSpeed::startScale)
      .Field("addScale", &PZG__Component_SkeletonSpeed::addScale)
      .Field("finishscale", &PZG__Component_SkeletonSpeed::finishscale)
      .Field("skeletonArr", &PZG__Component_SkeletonSpeed::skeletonArr);
}

namespace {

// Fills the list in place, so the skeleton found here is kept for later activations. A list that
// holds only empty entries counts as filled.
void DefaultToOwn(SkeletonList& list, eng::Node* node) {
  if (!list.empty()) return;
  if (auto* own = node->GetComponent<eng::Skeleton>()) list.push_back(own);
}

void EndOwn(eng::Component& c) {
  if (auto* e = c.node()->GetComponent<PZG_Base>()) e->PZG_End();
}

// Waits frame by frame until an animation reports finished, then ends the component's element.
eng::Routine EndWhenFinished(eng::Component& c, std::shared_ptr<bool> finished) {
  // The flag is tested before the first wait, so one that is already set ends the element without
  // losing a frame. While no animation completes, the wait goes on until the routine is stopped.
  while (!*finished)
    co_await eng::NextFrame();
  EndOwn(c);
}

}  // namespace

// ---- reaction ---------------------------------------------------------------------------------

void PZG__Component_SkeletonPlay::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StopAllRoutines();
  DefaultToOwn(skeletonArr, node());
  // On an inactive node the activation is recorded and the old routine stopped, but nothing is
  // played.
  if (node()->activeInHierarchy()) StartRoutine(Play());
}

eng::Routine PZG__Component_SkeletonPlay::Play() {
  if (delay > 0) co_await eng::Wait(delay);
  // Shared with the completion handlers, which may outlive this run.
  auto finished = std::make_shared<bool>(false);
  for (const auto& ref : skeletonArr) {
    eng::Skeleton* sk = ref.get();
    // Without forceStopBefore this needs a current animation to replace, the opposite of PlayOne,
    // where an idle skeleton is started.
    if (!sk || (!forceStopBefore && !sk->current())) continue;
    if (!endAnim) {
      sk->SetAnimation(0, "1", loop);
      continue;
    }
    eng::TrackEntryPtr entry = sk->SetAnimation(0, "2", false);
    if (!entry) continue;
    // The reaction moves on once (the handler cannot clear itself while it runs).
    entry->onComplete = [finished, skRef = ref, loop = loop,
                         once = std::make_shared<bool>(false)](eng::TrackEntry&) {
      // once belongs to a single entry, finished to the whole run: with two skeletons each queues
      // its own "3", while the first "2" to complete already lets the autoEnd wait go on.
      if (*once) return;
      *once = *finished = true;
      // Reached through a Ref and tested, since the skeleton may be gone by the time its handler
      // runs.
      if (eng::Skeleton* s = skRef.get()) s->AddAnimation(0, "3", loop, 0);
    };
  }
  if (autoEnd) co_await EndWhenFinished(*this, finished);
}

// ---- one animation ----------------------------------------------------------------------------

void PZG__Component_SkeletonPlayOne::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StopAllRoutines();
  DefaultToOwn(skeletonArr, node());
  if (node()->activeInHierarchy()) StartRoutine(Play());
}

eng::Routine PZG__Component_SkeletonPlayOne::Play() {
  if (delay > 0) co_await eng::Wait(delay);
  auto finished = std::make_shared<bool>(false);
  for (const auto& ref : skeletonArr) {
    eng::Skeleton* sk = ref.get();
    if (!sk) continue;
    // A skeleton that plays nothing is free to start.
    const eng::TrackEntry* busy = sk->current();
    if (!forceStopBefore && busy && !busy->IsComplete()) continue;
    eng::TrackEntryPtr entry = sk->SetAnimation(0, animName, loop);
    if (!entry) continue;
    // The handler only ever writes true, so a repeated completion changes nothing and no guard
    // like the one in SkeletonPlay is needed. A skeleton skipped above gets no handler and does
    // not count toward finished.
    entry->onComplete = [finished](eng::TrackEntry&) { *finished = true; };
  }
  if (autoEnd) co_await EndWhenFinished(*this, finished);
}

// ---- slowing to a stop ------------------------------------------------------------------------

void PZG__Component_SkeletonPause::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StopAllRoutines();
  if (node()->activeInHierarchy()) StartRoutine(Pause());
}

void PZG__Component_SkeletonPause::SetAll(float scale) {
  for (const auto& sk : skeletonArr)
    if (sk) sk->timeScale = scale;
}

eng::Routine PZG__Component_SkeletonPause::Pause() {
  if (delay > 0) co_await eng::Wait(delay);
  // Handled apart because the rate below divides by duration.
  if (duration == 0) {
    SetAll(0);
    co_return;
  }
  // The first skeleton present sets the starting scale for all, so the others take over its value
  // at the first step. With none, s stays 0 and the loop is not entered.
  float s = 0;
  for (const auto& sk : skeletonArr)
    if (sk) {
      s = sk->timeScale;
      break;
    }
  // Scale lost per second of world time: from 1 with duration 0.5 it is 2, so a frame of 0.1 s
  // brings the scale to 0.8.
  const float v = s / duration;
  while (s > 0) {
    co_await eng::NextFrame();
    // The lower bound makes the last step land exactly on 0, which ends the loop and keeps a
    // negative scale from being set.
    s = std::max(0.0f, s - world().deltaTime() * v);
    SetAll(s);
  }
}

// ---- speeding up ------------------------------------------------------------------------------

void PZG__Component_SkeletonSpeed::Start() {
  // -1 marks a run that slows down and turns on the easing in ActiveStuff.
  if (startScale > finishscale) sigh = -1;
  curScale = startScale;
  SetAll(startScale);
}

void PZG__Component_SkeletonSpeed::SetAll(float scale) {
  for (const auto& sk : skeletonArr)
    if (sk) sk->timeScale = scale;
}

void PZG__Component_SkeletonSpeed::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  float v = curScale + addScale;
  // From 1 toward 0.5 with addScale -0.2, v is first 0.8, then 0.8 - 0.3 * 0.8 = 0.56. The share
  // of the gap closed is v itself, held to 0..1, so a v of 1 or more lands on finishscale in one
  // step.
  if (sigh <= 0) v += (finishscale - v) * std::clamp(v, 0.0f, 1.0f);
  curScale = v;
  SetAll(v);
  // With the defaults the fourth activation gives 0.2 + 4 * 0.201 = 1.004, which is within the
  // window. When speeding up nothing pulls v toward finishscale, so addScale has to bring a step
  // inside it.
  if (finishscale - 0.01f < v && v < finishscale + 0.01f) EndOwn(*this);
}

}  // namespace bb
