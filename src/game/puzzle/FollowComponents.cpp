/*
 * Places scene nodes either in one step or through tweens and coroutines. An activation first runs
 * the base handling, then does its work at once or starts a routine that goes on over later
 * frames. Pointer placement takes x and y from the pointer's world point and sets the depth
 * separately. The two-point move is the part that reports back, ending its element once its leg is
 * over.
 */
#include "game/puzzle/FollowComponents.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PointerWorld.h"

namespace bb {

ENG_REGISTER(PZG__Component_Follow) {
  t.Base<PZG__Component>()
      .Field("followTarget", &PZG__Component_Follow::followTarget)
      .Field("followX", &PZG__Component_Follow::followX)
      .Field("followY", &PZG__Component_Follow::followY)
      .Field("followTime", &PZG__Component_Follow::followTime)
      .Field("withFlip", &PZG__Component_Follow::withFlip);
}
ENG_REGISTER(PZG__Component_FollowWorldPos) {
  t.Base<PZG__Component>()
      .Field("z", &PZG__Component_FollowWorldPos::z)
      .Field("followTarget", &PZG__Component_FollowWorldPos::followTarget)
      .Field("updateCollider", &PZG__Component_FollowWorldPos::updateCollider)
      .Field("upLimit", &PZG__Component_FollowWorldPos::upLimit)
      .Field("downLimit", &PZG__Component_FollowWorldPos::downLimit);
}
ENG_REGISTER(PZG__Component_SetPos) {
  t.Base<PZG__Component>()
      .Field("target", &PZG__Component_SetPos::target)
      .Field("continueFollow", &PZG__Component_SetPos::continueFollow)
      .Field("rand", &PZG__Component_SetPos::rand)
      .Field("tapFollow", &PZG__Component_SetPos::tapFollow);
}
ENG_REGISTER(PZG__Component_Move) {
  t.Base<PZG__Component>()
      .Field("target", &PZG__Component_Move::target)
      .Field("moveA", &PZG__Component_Move::moveA)
      .Field("moveB", &PZG__Component_Move::moveB)
      .Field("endPos", &PZG__Component_Move::endPos)
      .Field("moveTime", &PZG__Component_Move::moveTime)
      .Field("loop", &PZG__Component_Move::loop)
      .Field("withEnd", &PZG__Component_Move::withEnd)
      .Field("ease", &PZG__Component_Move::ease);
}

// ---- follow -----------------------------------------------------------------------------------

void PZG__Component_Follow::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!followTarget) return;
  StartRoutine(FollowRoutine());
}

eng::Routine PZG__Component_Follow::FollowRoutine() {
  // The scale found at the start is taken as the look for a target on the right. Both facings are
  // set from it and not from the current scale, so repeated frames do not toggle the mirror.
  origScale = node()->localScale();
  while (true) {
    // The reference is read anew each frame. While it is empty the routine idles instead of
    // ending, so a target set later is followed without a new activation.
    if (eng::Node* t = followTarget.get()) {
      eng::Vec3 own = node()->position(), to = t->position();
      // With equal x neither line applies and the node keeps the way it faces.
      if (withFlip && to.x > own.x) node()->SetLocalScale(origScale);
      if (withFlip && to.x < own.x) node()->SetLocalScale({-origScale.x, origScale.y, origScale.z});
      if (followX) eng::tw::MoveX(node(), to.x, followTime);
      if (followY) eng::tw::MoveY(node(), to.y, followTime);
    }
    co_await eng::NextFrame();
  }
}

// ---- follow the pointer -----------------------------------------------------------------------

void PZG__Component_FollowWorldPos::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!followTarget) followTarget = node();
  eng::Vec2 p = PointerWorldPoint(world());
  // Only y is limited: with limits -2 and 3 a pointer at y = 5 gives 3. std::clamp needs downLimit
  // to be no greater than upLimit.
  followTarget->SetPosition({p.x, std::clamp(p.y, downLimit, upLimit), z});
  if (!updateCollider) return;
  // Off and on again: the contacts are worked out anew at the new place.
  for (eng::Collider2D* c : followTarget->GetComponents<eng::Collider2D>()) {
    c->SetEnabled(false);
    c->SetEnabled(true);
  }
}

// ---- set position -----------------------------------------------------------------------------

void PZG__Component_SetPos::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StartRoutine(SetRoutine());
}

eng::Routine PZG__Component_SetPos::SetRoutine() {
  // The first step comes before any wait and does not depend on continueFollow. Clearing that flag
  // later still allows the step after the pending wait.
  Step();
  while (continueFollow) {
    co_await eng::NextFrame();
    Step();
  }
}

void PZG__Component_SetPos::Step() {
  if (!target) return;
  if (const eng::Input* input = InputOf(world())) {
    // mouseDown carries the held state between steps, because the input calls report changes only.
    // A press and release within one frame leaves it false, since the release is looked at second.
    if (input->GetButtonDown(eng::Input::kPrimary)) mouseDown = true;
    if (input->GetButtonUp(eng::Input::kPrimary)) mouseDown = false;
  }
  if (tapFollow && !mouseDown) {
    target->SetPosition(kParked);
    return;
  }
  eng::Vec2 p = PointerWorldPoint(world());
  if (rand) {
    // A point of the unit disc, drawn evenly by area.
    std::uniform_real_distribution<float> u(0, 1);
    // The root keeps the points from crowding at the centre: a draw of 0.25 gives r = 0.5, and a
    // quarter of the disc's area lies within that radius. The factor 0.01 below limits the shift
    // to a hundredth of a unit.
    float r = std::sqrt(u(world().random())), a = u(world().random()) * 2 * eng::kPi;
    p += eng::Vec2{r * std::cos(a), r * std::sin(a)} * 0.01f;
  }
  target->SetPosition({p.x, p.y, 0});
}

// ---- move between two points ------------------------------------------------------------------

void PZG__Component_Move::Awake() {
  if (!target) target = node();
  if (!moveA) moveA = node();
}

void PZG__Component_Move::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!moveB || !target || !moveA) return;
  // A duration of zero or less jumps straight to moveB; loop is not looked at on this path.
  if (moveTime <= 0) {
    target->SetPosition(moveB->position());
    if (autoEnd || withEnd)
      if (PZG_Base* e = Element()) e->PZG_End();
    return;
  }
  StartRoutine(MoveRoutine());
}

eng::Routine PZG__Component_Move::MoveRoutine() {
  eng::Vec3 a = moveA->position(), b = moveB->position();
  // Depth is left out of the distance, and endPos must be positive to count. With endPos 3 and
  // points (0,0) and (4,0), 4 > 3 ends the element after the leg; the default of -1 never does.
  autoEnd = endPos > 0 && eng::Vec2::Distance({a.x, a.y}, {b.x, b.y}) > endPos;
  target->SetPosition(a);
  eng::tw::Move(target.get(), b, moveTime).SetEase(ease);
  co_await eng::Wait(moveTime);
  // The ping-pong runs between the points as they were at the start: moveA is the moving node
  // itself unless the scene names another.
  bool towardA = true;
  while (loop) {
    if (!target) co_return;
    // The first leg finished at b, so the first return leg heads for a and the direction flips
    // after each start.
    eng::tw::Move(target.get(), towardA ? a : b, moveTime).SetEase(ease);
    towardA = !towardA;
    co_await eng::Wait(moveTime);
  }
  // Reached when loop is false from the start or is cleared during a leg, which is then waited out
  // first. A target lost while looping leaves through co_return and does not end the element.
  if (autoEnd || withEnd)
    if (PZG_Base* e = Element()) e->PZG_End();
}

}  // namespace bb
