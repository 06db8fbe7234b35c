#include "game/puzzle/PZG_SkeletonShoot.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

namespace {

eng::Skeleton* SkeletonOf(eng::Node* n) {
  return n ? n->GetComponent<eng::Skeleton>() : nullptr;
}

}  // namespace

void PZG_PlaySkeleton::PZG_Start() {
  eng::Skeleton* s = SkeletonOf(node());
  skeletonView = eng::Ref<eng::Skeleton>(s);
  if (!s) {
    eng::LogWarning("PZG_PlaySkeleton: '", node()->name(), "' has no skeletal animation");
    return;
  }
  PZG_Base::PZG_Start();
  // One listener for the element's life, however often it starts.
  if (!listener_)
    listener_ = s->state().AddCompleteListener([this](eng::TrackEntry& e) {
      if (e.animationName() == "2") PZG_End();
    });
  s->SetAnimation(0, "2", false);
}

void PZG_PlaySkeleton::OnDestroy() {
  if (eng::Skeleton* s = skeletonView.get(); s && listener_) s->state().RemoveListener(listener_);
  PZG_Base::OnDestroy();
}

void PZG_SkeletonShoot::PZG_Start() {
  PZG_Base::PZG_Start();
  skeletonView = eng::Ref<eng::Skeleton>(SkeletonOf(node()));
  Listen();
}

void PZG_SkeletonShoot::Listen() {
  eng::Skeleton* s = skeletonView.get();
  // Listening again on every start would handle each completion twice, counting a miss twice.
  if (!s || completeListener_) return;
  eventListener_ =
      s->state().AddEventListener([this](eng::TrackEntry&, const eng::AnimationEvent& ev) {
        if (ev.name == "on") isOn_ = true;
        if (ev.name == "off") isOn_ = false;
      });
  completeListener_ = s->state().AddCompleteListener([this](eng::TrackEntry& e) {
    if (e.animationName() == "2_1") OnMissed();
    if (e.animationName() == "2") PZG_End();
  });
}

void PZG_SkeletonShoot::OnDestroy() {
  // The skeleton may be gone before this element, so it is reached through the Ref; an id of 0
  // means no listener was added.
  if (eng::Skeleton* s = skeletonView.get()) {
    if (completeListener_) s->state().RemoveListener(completeListener_);
    if (eventListener_) s->state().RemoveListener(eventListener_);
  }
  PZG_Base::OnDestroy();
}

void PZG_SkeletonShoot::Update() {
  if (gameState != GameState::Start) return;
  const eng::Input* input = world().system<eng::Input>();
  if (!input || !input->GetButtonDown(eng::Input::kPrimary)) return;
  // A press that a button takes (the hint, home, a panel's) or made while a panel (the settings)
  // holds the pointer is meant for that, not a shot.
  if (const auto* events = world().system<eng::EventSystem>()) {
    const eng::PointerFrame& p = events->pointer();
    if (p.gated || p.takenByUI) return;
  }
  Shoot();
}

void PZG_SkeletonShoot::Shoot() {
  // Before the game starts (while the level is still talking) or once it has ended, a press
  // takes no shot: a lucky tap on the dialog would otherwise end the game unseen.
  if (gameState != GameState::Start) return;
  eng::Skeleton* s = skeletonView.get();
  eng::TrackEntry* cur = s ? s->current() : nullptr;
  if (!cur || cur->animationName() != "1") return;
  if (isOn_) {
    s->ClearTracks();
    s->SetAnimation(0, "2", false);
  } else {
    trackTime = cur->trackTime;
    s->ClearTracks();
    s->SetAnimation(0, "2_1", false);
  }
}

void PZG_SkeletonShoot::ResumeLoop() {
  // isOn_ is left as it was: a miss at 0.8 s, say, came with the window closed, and the loop
  // returns to 0.8 s, so flag and animation still agree.
  if (eng::Skeleton* s = skeletonView.get()) s->SetAnimation(0, "1", true)->trackTime = trackTime;
}

void PZG_SkeletonShoot::OnMissed() {
  ResumeLoop();
}

void PZG_SkeletonShootCount::PZG_Start() {
  PZG_SkeletonShoot::PZG_Start();
  count_ = 0;
}

void PZG_SkeletonShootCount::OnShoot() {
  Shoot();
}

void PZG_SkeletonShootCount::OnMissed() {
  ++count_;
  if (count_ == 1 && goToHide1.get()) goToHide1->SetActive(false);
  if (count_ == 2 && goToHide2.get()) goToHide2->SetActive(false);
  // With targetCount 3, misses 1 and 2 each hide a marker and resume the loop, and miss 3
  // dispatches OnWrong instead. "1" is then not played again here, so Shoot refuses further shots.
  if (count_ == targetCount) {
    // Out of shots: the miss pose stays, at the loop's time.
    if (eng::Skeleton* s = skeletonView.get(); s && s->current())
      s->current()->trackTime = trackTime;
    OnWrong();
    return;
  }
  ResumeLoop();
}

ENG_REGISTER(PZG_PlaySkeleton) {
  t.Base<PZG_Base>();
}

ENG_REGISTER(PZG_SkeletonShoot) {
  t.Base<PZG_Base>();
}

ENG_REGISTER(PZG_SkeletonShootCount) {
  t.Base<PZG_SkeletonShoot>()
      .Field("targetCount", &PZG_SkeletonShootCount::targetCount)
      .Field("goToHide1", &PZG_SkeletonShootCount::goToHide1)
      .Field("goToHide2", &PZG_SkeletonShootCount::goToHide2)
      .Method("OnShoot", &PZG_SkeletonShootCount::OnShoot);
}

}  // namespace bb
