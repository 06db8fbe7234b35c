/*
 * Runs the tools that touch a spot and are then pulled for a set time: PullTool holds the shared
 * drag, timer and progress ring, while the tweezers and the eyelid stick add their spots and
 * endings. Update works in one of two phases. Until Collided is set, the pointer drags the tool;
 * OnTriggerEnter2D then grips the touched spot, and from there time adds up in countSum while
 * OnDrag reports a pull. When countSum reaches BarRotateSpeed the spot is finished, and after the
 * second spot the host is told through OnFinishTool.
 */
#include "game/makeup/tools/PullTools.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/makeup/tools/ToolSupport.h"

namespace bb {

ENG_REGISTER(PullTool) {
  t.Base<ToolBase>().Field("BarRotateSpeed", &PullTool::BarRotateSpeed);
}
ENG_REGISTER(TweezersTool) {
  t.Base<PullTool>()
      .Field("CameraOrtho", &TweezersTool::CameraOrtho)
      .Field("sound_pluck", &TweezersTool::sound_pluck)
      .Field("sound_grip", &TweezersTool::sound_grip);
}
ENG_REGISTER(DoubleEyelidTool) {
  t.Base<PullTool>()
      .Field("CameraOrtho", &DoubleEyelidTool::CameraOrtho)
      .Field("sound", &DoubleEyelidTool::sound);
}

// ---- the pull -------------------------------------------------------------------------------

bool PullTool::OnDrag() {
  return pull.Pulled(PointerWorld(), Held(), Released());
}

void PullTool::RecordPositionWhenTap(bool testUI) {
  if (!Pressed() || (testUI && OverUI())) return;
  isDragging = true;
  // The player's grab wins over a move still under way.
  if (!Collided) eng::tw::Kill(node());
  // Taken after the move is stopped, so the drag starts from where the tool stands. After contact
  // the move is left running, as it is the slide that brings the tip onto the spot.
  DragOffset = node()->position() - PointerWorld();
  if (OnDragging) pull.Grip(PointerWorld());
}

void PullTool::GripReference() {
  // A pointer still held from the drag pulls from where the tool gripped; otherwise the next
  // press starts the pull.
  if (Held())
    pull.Grip(PointerWorld());
  else
    pull.gripping = false;
  pull.moved = 0;
}

// Only x and y follow the pointer; the depth is kept. Letting go ends the drag, so the next press
// takes a fresh offset.
void PullTool::Drag() {
  if (Held() && isDragging) {
    eng::Vec3 p = PointerWorld(), pos = node()->position();
    node()->SetPosition({p.x + DragOffset.x, p.y + DragOffset.y, pos.z});
    DragAreaControl();
  }
  if (Released()) isDragging = false;
}

eng::FilledSprite* PullTool::Ring() const {
  return UIbar ? UIbar->GetComponent<eng::FilledSprite>() : nullptr;
}

float PullTool::ringFill() const {
  eng::FilledSprite* ring = Ring();
  return ring ? ring->fillAmount : 0;
}

void PullTool::ResetCountSum() {
  countSum = 0;
  if (eng::FilledSprite* ring = Ring()) ring->SetFillAmount(0);
}

// BarRotateSpeed acts as the pulling time in seconds, not as a speed: with 2 set and 0.5 collected
// in countSum, the ring is a quarter full. Zero or less shows a full ring and avoids the division.
void PullTool::ShowPullProgress() {
  if (eng::FilledSprite* ring = Ring())
    ring->SetFillAmount(BarRotateSpeed > 0 ? countSum / BarRotateSpeed : 1);
}

void PullTool::ShowRingBackground(bool shown) {
  if (!UIbar) return;
  if (eng::Node* back = UIbar->FindChild("Background")) back->SetActive(shown);
}

// ---- nose-hair tweezers -----------------------------------------------------------------------

void TweezersTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  HideBottomBar();
  eng::Node* face = host.Character();
  auto hair = [&](const char* name) {
    eng::Node* n = tools::FindNamed(face, name);
    if (!n) {
      eng::LogWarning(std::string("tweezers: no nose hair '") + name + "'");
      return eng::Ref<eng::Skeleton>();
    }
    tools::FitBox(n);
    return eng::Ref<eng::Skeleton>(n->GetComponent<eng::Skeleton>());
  };
  NoseHairRight = hair("bimaoRight");
  NoseHairLeft = hair("bimaoLeft");
  // The first child is taken as the progress ring, so the order of the template's children
  // matters.
  if (node()->childCount() > 0) UIbar = eng::Ref<eng::Node>(node()->child(0));
  ResetCountSum();
  ShowRingBackground(false);
  MoveIn();
}

void TweezersTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this] { FocusResize(1.3f, 1); }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (layer && layer->nose) FocusOnLayer(layer->nose->node(), 1, {}, true);
  }));
  seq.AppendInterval(0.5);
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

// Gives null when the touched node is neither hair, so callers test the result before animating
// it.
eng::Skeleton* TweezersTool::TouchedHair() const {
  for (const auto& h : {NoseHairRight, NoseHairLeft})
    if (h && collider && h->node() == collider.get()) return h.get();
  return nullptr;
}

void TweezersTool::Update() {
  if (!isReady) return;
  RecordPositionWhenTap(true);
  if (!Collided) {
    if (ToolInputEnabled()) Drag();
    return;
  }
  eng::Skeleton* hair = TouchedHair();
  if (OnDrag() && ToolInputEnabled()) {
    if (hair) {
      hair->timeScale = 1;
      // The name check lets the animation play through; setting it in every frame of the pull
      // would keep it at its start.
      if (hair->animationName() != "action1" && hair->HasAnimation("action1"))
        hair->SetAnimation(0, "action1", false);
    }
    ShowPullProgress();
    countSum += static_cast<float>(world().deltaTime());
    SetPlaybackSpeed(1);
    if (!toolAnimation || toolAnimation->animationName() != "action1") Play("action1", false);
  } else {
    // A pause freezes the tweezers and the hair where they are.
    SetPlaybackSpeed(0);
    if (hair) hair->timeScale = 0;
  }
  // Time already pulled survives a pause: 1.5 s, a rest and another 0.5 s complete a spot that
  // needs 2 s.
  if (countSum < BarRotateSpeed) return;
  Finish();
  ResetCountSum();
  Collided = false;
  SetPlaybackSpeed(1);
  Play("idle", true);
  // The count rises on contact but is tested only after a full pull, so 2 means that the second
  // spot is done, not merely gripped. After the first, the cleared Collided lets the tool be
  // dragged again.
  if (finishCount == 2) {
    isReady = false;
    ShowBottomBar();
    FocusReset(1);
    if (ToolHost* h = host()) h->OnFinishTool();
  }
}

void TweezersTool::Finish() {
  // Switching the node off takes the hair away and keeps it from being touched again.
  if (collider) collider->SetActive(false);
  if (ToolHost* h = host()) h->SetStepCount(finishCount);
  tools::PlaySoundOnce(sound_pluck);
  ShowRingBackground(false);
}

void TweezersTool::OnTriggerEnter2D(eng::Collider2D* other) {
  // One spot at a time: the other hair brushed while this one is gripped does not count.
  if (!isReady || Collided || !other) return;
  tools::PlaySound(sound_grip);
  ShowRingBackground(true);
  ++finishCount;
  collider = eng::Ref<eng::Node>(other->node());
  const std::string& name = other->node()->name();
  if (name == "bimaoLeft" || name == "bimaoRight") {
    // The tip goes onto the hair itself (the nose area is at the screen centre by now).
    eng::Vec3 to = tools::ToolPosForTip(node(), other->node()->position());
    MoveWhenCollided(to.x, to.y);
  }
  Collided = true;
  OnDragging = true;
  GripReference();
}

void TweezersTool::MoveWhenCollided(float x, float y) {
  // An earlier move still running would compete with this slide for the tool's position.
  eng::tw::Kill(node());
  eng::tw::Move(node(), eng::Vec3{x, y, 0}, 0.1).SetEase(eng::Ease::Linear);
}

// ---- double-eyelid stick ----------------------------------------------------------------------

void DoubleEyelidTool::Start() {
  PrepareCreases();
}

void DoubleEyelidTool::PrepareCreases() {
  // Both Start and the entry sequence call this, and the flag lets the work happen once. Without a
  // layer the flag stays unset, so a later call can still do it.
  if (creasesReady_ || !layer) return;
  creasesReady_ = true;
  if (node()->childCount() > 0) UIbar = eng::Ref<eng::Node>(node()->child(0));
  auto crease = [&](size_t i) {
    if (i >= layer->doubleEyelid.size() || !layer->doubleEyelid[i]) return eng::Ref<eng::Node>();
    tools::Draw(layer->doubleEyelid[i], false);
    eng::Node* n = layer->doubleEyelid[i]->node();
    // The node is active while its picture is not drawn, so the stick can touch a crease that is
    // not yet seen.
    n->SetActive(true);
    return eng::Ref<eng::Node>(n);
  };
  CreaseRight = crease(0);
  CreaseLeft = crease(1);
  ResetCountSum();
  ShowRingBackground(false);
}

void DoubleEyelidTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ToolAnimation = toolAnimation;
  HalfOpenUpEye();
  MoveIn();
}

void DoubleEyelidTool::MoveIn() {
  node()->SetPosition(startPos);
  // Set before the entry sequence ends, so the stick can be grabbed early. The zoom starts at 0.5
  // s, the right lid is centred from 1.5 s and the stick slides in from 2.5 s.
  isReady = true;
  if (FinishCounter != 0) return;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendInterval(0.5);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    FocusResize(kEyeZoom, 1);
    HideBottomBar();
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (layer->closedLidRight) FocusOnLayer(layer->closedLidRight->node(), 1, {}, true);
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    PrepareCreases();
    eng::tw::Move(node(), endPos, 1);
    tools::FitBox(CreaseRight.get());
    tools::FitBox(CreaseLeft.get());
    if (EyeFollow* eyes = EyeFollow::Instance()) eyes->StartEyeFollow(node());
  }));
  seq.AppendInterval(1);
}

void DoubleEyelidTool::Update() {
  if (!isReady) return;
  // Unlike with the tweezers, a press over the UI counts here too.
  RecordPositionWhenTap(false);
  if (!Collided) {
    if (ToolInputEnabled()) Drag();
    return;
  }
  if (OnDrag() && ToolInputEnabled()) {
    ShowPullProgress();
    countSum += static_cast<float>(world().deltaTime());
    SetPlaybackSpeed(1);
    if (!toolAnimation || toolAnimation->animationName() != "action1") Play("action1", true);
  } else {
    SetPlaybackSpeed(0);
  }
  if (countSum >= BarRotateSpeed) Finish();
}

void DoubleEyelidTool::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!isReady || Collided || !other) return;
  ShowRingBackground(true);
  // Counted on contact, so Finish sees 1 for the first crease and 2 for the second.
  ++FinishCounter;
  collider = eng::Ref<eng::Node>(other->node());
  DoAction();
  Collided = true;
  OnDragging = true;
  GripReference();
}

void DoubleEyelidTool::DoAction() {
  // The callback keeps its own reference, because the collider member can change before it runs;
  // the node may also be gone by then.
  eng::Ref<eng::Node> touched = collider;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this, touched] {
    if (!touched) return;
    // The stick's tip goes onto the crease it touched (the lid is at the screen centre).
    eng::Vec3 to = tools::ToolPosForTip(node(), touched->position());
    eng::tw::Kill(node());
    eng::tw::Move(node(), eng::Vec3{to.x, to.y, 0}, 0.5).SetEase(eng::Ease::Linear);
    // With its collider off, a crease already touched cannot start another contact.
    tools::EnableCollider(touched.get(), false);
  }));
}

void DoubleEyelidTool::Finish() {
  ShowRingBackground(false);
  eng::tw::Kill(node());
  node()->SetPosition(startPos);
  // A pointer still held must not carry the stick on to the next eye; a new press is needed.
  isDragging = false;
  pull.gripping = false;
  SetPlaybackSpeed(1);
  Play("open", true);
  ResetCountSum();
  tools::PlaySoundOnce(sound);
  EyeFollow* eyes = EyeFollow::Instance();
  if (FinishCounter == 1) {
    if (eyes) eyes->EndEyeFollow();
    tools::Draw(layer->creaseRight, true);
    // No pull counts while the view moves to the other eye.
    isReady = false;
    auto seq = eng::tw::NewSequence(world());
    seq.AppendCallback(eng::WhileAlive(this, [this] {
      if (layer->closedLidLeft) FocusOnLayer(layer->closedLidLeft->node(), 1, {}, true);
    }));
    seq.AppendInterval(1);
    seq.AppendCallback(eng::WhileAlive(this, [this] {
      // Both flags change together: with isReady alone, Update would go on timing a pull on the
      // crease already done; with Collided alone, it would still return at once.
      Collided = false;
      isReady = true;
      if (EyeFollow* e = EyeFollow::Instance()) e->StartEyeFollow(node());
      eng::tw::Move(node(), endPos, 1);
    }));
  } else if (FinishCounter >= 2) {
    // Cleared first, so that no contact or pull counts while the step is being closed; the host is
    // told last, after the eye and the view have been dealt with.
    isReady = false;
    ShowBottomBar();
    if (eyes) eyes->EndEyeFollow();
    Collided = false;
    SetDoubleEyelidFinished(true);
    if (layer->doubleEyelid.size() > 1) tools::Draw(layer->doubleEyelid[1], true);
    OpenUpEye();
    world().Destroy(node());
    FocusReset(1);
    if (ToolHost* h = host()) h->OnFinishTool();
  }
}

}  // namespace bb
