/*
 * Moves, turns or scales a node with the pointer, one step per frame. In each component
 * ActiveStuff notes the starting state and starts a routine, which waits a frame and then repeats
 * its step until the button is released. A drag can also end early through MayContinue, and a
 * rotation by reaching its wanted angle. The starting points and flags are members rather than
 * locals of the routine, so they belong to the latest activation.
 */
#include "game/puzzle/DragComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameLog.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PointerWorld.h"

namespace bb {

ENG_REGISTER(PZG__Component_Drag) {
  t.Base<PZG__Component>()
      .Field("releaseBack", &PZG__Component_Drag::releaseBack)
      .Field("dragObj", &PZG__Component_Drag::dragObj)
      .Field("withOffset", &PZG__Component_Drag::withOffset)
      .Field("downSide", &PZG__Component_Drag::downSide)
      .Field("upSide", &PZG__Component_Drag::upSide)
      .Field("leftSide", &PZG__Component_Drag::leftSide)
      .Field("rightSide", &PZG__Component_Drag::rightSide)
      .Field("isDragging", &PZG__Component_Drag::isDragging)
      .Field("moveOnRight", &PZG__Component_Drag::moveOnRight)
      .Field("releaseStartPZG", &PZG__Component_Drag::releaseStartPZG);
}
ENG_REGISTER(PZG__Component_DragExt) {
  t.Base<PZG__Component_Drag>().Method("StopDragging", &PZG__Component_DragExt::StopDragging);
}
ENG_REGISTER(PZG__Component_DragRotate) {
  t.Base<PZG__Component>()
      .Field("dragObj", &PZG__Component_DragRotate::dragObj)
      .Field("angleEndBool", &PZG__Component_DragRotate::angleEndBool)
      .Field("angleEnd", &PZG__Component_DragRotate::angleEnd)
      .Field("isDragging", &PZG__Component_DragRotate::isDragging);
}
ENG_REGISTER(PZG__Component_Scale) {
  t.Base<PZG__Component>()
      .Field("dragObj", &PZG__Component_Scale::dragObj)
      .Field("isScaling", &PZG__Component_Scale::isScaling);
}

// ---- drag -------------------------------------------------------------------------------------

void PZG__Component_Drag::Start() {
  if (!dragObj) dragObj = node();
}

eng::Vec2 PZG__Component_Drag::PointerPoint() {
  // A picture on the screen-space canvas lives in screen pixels, not in the camera's world.
  eng::Node* moved = dragObj ? dragObj.get() : node();
  if (moved && moved->GetComponent<eng::RectTransform>())
    if (const eng::Input* input = InputOf(world())) return input->pointerPosition();
  return PointerWorldPoint(world());
}

void PZG__Component_Drag::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // This is the own node's position even when dragObj is another node. It is where releaseBack
  // returns the own node, and its z is the depth at which dragObj is placed.
  origPos = node()->position();
  StartRoutine(DragRoutine());
}

eng::Routine PZG__Component_Drag::DragRoutine() {
  // Repeated from Start, so the routine has a node to move even if it is activated before Start
  // has run.
  if (!dragObj) dragObj = node();
  isDragging = true;
  eng::Vec2 p = PointerPoint();
  // With the node at (5, 3) and the pointer at (4, 1) the offset is (1, 2), so a pointer at (6, 2)
  // puts the node at (7, 4). Without it the node jumps to the pointer on the first step.
  if (withOffset && dragObj) {
    eng::Vec3 at = dragObj->position();
    offset = {at.x - p.x, at.y - p.y};
  }
  startPos = {p.x, p.y, origPos.z};
  // A drag that is already switched off ends here, before it has moved anything.
  if (!MayContinue()) co_return;
  co_await eng::NextFrame();
  while (true) {
    if (ButtonReleased(world())) {
      // The element starts while the node is still where it was dropped and IsDragging() still
      // says true; only then is the node put back and the flag cleared.
      if (releaseStartPZG)
        if (PZG_Base* e = Element()) e->PZG_Start();
      if (releaseBack) node()->SetPosition(origPos);
      isDragging = false;
      co_return;
    }
    PlaceAtPointer();
    if (!MayContinue()) co_return;
    co_await eng::NextFrame();
  }
}

void PZG__Component_Drag::PlaceAtPointer() {
  eng::Vec2 p = PointerPoint();
  // Compared before the limits are applied, so a pointer that has moved counts even if the node is
  // held at a side.
  if (eng::Vec3{p.x, p.y, origPos.z} != startPos && moveOnRight)
    if (PZG_Base* e = Element()) e->OnRight();
  // The upper and right limits are applied last and win if the sides cross: with downSide at y 5
  // and upSide at y 3 the result is 3.
  if (downSide) p.y = std::max(p.y, downSide->position().y);
  if (upSide) p.y = std::min(p.y, upSide->position().y);
  if (leftSide) p.x = std::max(p.x, leftSide->position().x);
  if (rightSide) p.x = std::min(p.x, rightSide->position().x);
  if (dragObj) dragObj->SetPosition({p.x + offset.x, p.y + offset.y, origPos.z});
}

// ---- rotate -----------------------------------------------------------------------------------

void PZG__Component_DragRotate::Start() {
  if (!dragObj) dragObj = node();
}

void PZG__Component_DragRotate::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  origPos = node()->position();
  StartRoutine(RotateRoutine());
}

namespace {

// Signed angle in degrees from a to b, counter-clockwise positive.
float SignedAngle(eng::Vec2 a, eng::Vec2 b) {
  // A pointer exactly on the centre has no direction, so that step adds no turn. Otherwise (1, 0)
  // to (0, 1) gives 90, and the reverse gives -90.
  if (a.SqrLength() == 0 || b.SqrLength() == 0) return 0;
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * eng::kRad2Deg;
}

}  // namespace

eng::Routine PZG__Component_DragRotate::RotateRoutine() {
  isDragging = true;
  eng::Vec2 last = PointerWorldPoint(world());
  startPos = {last.x, last.y, origPos.z};
  eng::Vec3 angles = node()->eulerAngles();
  co_await eng::NextFrame();
  while (!ButtonReleased(world())) {
    eng::Vec2 p = PointerWorldPoint(world());
    eng::Vec3 at = node()->position();
    eng::Vec2 centre{at.x, at.y};
    // Adding the small sweep since the last frame avoids a jump where directions wrap: from 170 to
    // -170 degrees is a step of +20, not -340. The centre is read anew each frame, so the node may
    // move meanwhile.
    angles.z += SignedAngle(last - centre, p - centre);
    node()->SetEulerAngles(angles);
    last = p;
    if (angleEndBool) {
      float z = angles.z;
      // fmod keeps the sign of its operand, so negative angles are lifted first: -30 becomes 330,
      // and 370 becomes 10.
      while (z < 0)
        z += 360;
      z = std::fmod(z, 360.0f);
      angles.z = z;
      GameLog::Log(
          std::to_string(angles.x) + " " + std::to_string(angles.y) + " " + std::to_string(z),
          node());
      // The window is measured the short way round, so that a wanted angle of 0 is reached from
      // 359 as well as from 1.
      const float off = std::fmod(z - angleEnd + 540.0f, 360.0f) - 180.0f;
      // For a wanted angle of 0, z = 359 gives 899, then 179 after fmod, then -1, which lies
      // inside the window of 5. The added 540 keeps the operand from going negative for any
      // angleEnd up to 540.
      if (std::fabs(off) < angleRang) {
        // Snapped before PZG_End, so the element ends with the node at exactly the wanted angle.
        node()->SetEulerAngles({angles.x, angles.y, angleEnd});
        if (PZG_Base* e = Element()) e->PZG_End();
        isDragging = false;
        co_return;
      }
    }
    co_await eng::NextFrame();
  }
  isDragging = false;
}

// ---- scale ------------------------------------------------------------------------------------

void PZG__Component_Scale::Start() {
  if (!dragObj) dragObj = node();
}

void PZG__Component_Scale::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Taken at activation, so movement during the first frame's wait already counts towards the
  // scale.
  if (const eng::Input* input = InputOf(world())) {
    eng::Vec2 s = input->pointerPosition();
    lastPos = {s.x, s.y, 0};
  }
  StartRoutine(ScaleRoutine());
}

eng::Routine PZG__Component_Scale::ScaleRoutine() {
  isScaling = true;
  co_await eng::NextFrame();
  while (true) {
    const eng::Input* input = InputOf(world());
    if (!input || input->GetButtonUp(eng::Input::kSecondary)) break;
    eng::Vec2 s = input->pointerPosition();
    // A pointer 40 pixels higher than last frame adds 40 * 0.005 = 0.2 to each axis, so a scale of
    // 1 becomes 1.2. The amount is added, not multiplied, so the speed does not depend on the
    // current size.
    float d = (s.y - lastPos.y) * k;
    if (!dragObj) dragObj = node();
    dragObj->SetLocalScale(dragObj->localScale() + eng::Vec3{d, d, d});
    lastPos = {s.x, s.y, 0};
    co_await eng::NextFrame();
  }
  isScaling = false;
}

}  // namespace bb
