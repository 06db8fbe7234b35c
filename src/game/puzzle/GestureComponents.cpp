/*
 * Turns pointer, touch, tilt, shake and charger input into calls on the puzzle element. Rubbing is
 * measured by the activations themselves, while most other gestures start a Watch routine that
 * samples input frame by frame, usually against a value taken at its start. Shakes are polled in
 * Update instead, through a flag on the shared GyroControl instance, whose node also supplies the
 * pose for the tilt tests. Touch positions are turned into world points before they are compared,
 * so the distance thresholds are in world units.
 */
#include "game/puzzle/GestureComponents.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/GameLog.h"
#include "game/puzzle/GyroControl.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PointerWorld.h"

namespace bb {

ENG_REGISTER(PZG__Component_ChangeImgArr) {
  t.Base<PZG__Component>()
      .Field("selfImg", &PZG__Component_ChangeImgArr::selfImg)
      .Field("stayDis", &PZG__Component_ChangeImgArr::stayDis)
      .Field("changeImgArr", &PZG__Component_ChangeImgArr::changeImgArr);
}
ENG_REGISTER(PZG__Component_OnDrag) {
  t.Base<PZG__Component>()
      .Field("dragDir", &PZG__Component_OnDrag::dragDir)
      .Field("moveDis", &PZG__Component_OnDrag::moveDis);
}
ENG_REGISTER(PZG__Component_OnScale) {
  t.Base<PZG__Component>().Field("moveFar", &PZG__Component_OnScale::moveFar);
}
ENG_REGISTER(PZG__Component_OnGyro) {
  t.Base<PZG__Component>().Field("gyroType", &PZG__Component_OnGyro::gyroType);
}
ENG_REGISTER(PZG__Component_OnGyroLoop) {
  t.Base<PZG__Component>().Field("gyroType", &PZG__Component_OnGyroLoop::gyroType);
}
ENG_REGISTER(PZG__Component_MobileShake) {
  t.Base<PZG__Component>();
}
ENG_REGISTER(PZG__Component_TwoFingers) {
  t.Base<PZG__Component>()
      .Field("autoEndDistance", &PZG__Component_TwoFingers::autoEndDistance)
      .Field("judgeType", &PZG__Component_TwoFingers::judgeType);
}
ENG_REGISTER(PZG__Component_BatteryState) {
  t.Base<PZG__Component>();
}

namespace {

// Takes a null element, so a watch can look its element up once at the start and pass it on
// untested.
void CallOwn(PZG__Component& c, PZG_Base* e) {
  if (e) e->OnCall(c.node());
}

}  // namespace

// ---- rubbing ----------------------------------------------------------------------------------

std::vector<PZG__Component_ChangeImgArr::Look> PZG__Component_ChangeImgArr::Series() const {
  std::vector<Look> looks;
  // selfImg must be set. Its look always goes in first, so the series is never empty and back() is
  // valid for the caller. Empty entries of changeImgArr are left out and do not count as parts of
  // stayDis.
  looks.push_back({selfImg->sprite, selfImg->color});
  for (const auto& img : changeImgArr)
    if (img) looks.push_back({img->sprite, img->color});
  return looks;
}

void PZG__Component_ChangeImgArr::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!selfImg) return;
  // selfImg is the first look and is overwritten by the others: keep how it looked at first.
  if (series_.empty()) series_ = Series();
  const eng::Vec2 p = PointerWorldPoint(world());
  // The first activation only sets the starting point and adds no travel.
  if (!lastPos) lastPos = p;
  addDis += eng::Vec2::Distance(*lastPos, p);
  lastPos = p;
  const size_t count = series_.size();
  for (size_t k = 1; k <= count; ++k) {
    // Picks the first part whose upper bound is not yet passed. With stayDis 100 and four looks
    // the bounds are 25, 50, 75 and 100: a travel of 60 stops at k = 3 and shows the third look,
    // and the last one appears once 75 is passed.
    if (addDis <= static_cast<float>(k) * stayDis / static_cast<float>(count)) {
      selfImg->sprite = series_[k - 1].sprite;
      selfImg->color = series_[k - 1].color;
      break;
    }
  }
  const Look& last = series_.back();
  // With no further pictures the first look is also the last, so the very first activation ends
  // the element.
  if (selfImg->sprite == last.sprite && selfImg->color == last.color) {
    GameLog::Log("end", node());
    if (PZG_Base* e = Element()) e->PZG_End();
  }
}

// ---- drag toward a point ----------------------------------------------------------------------

void PZG__Component_OnDrag::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!dragDir) return;
  StartRoutine(Watch());
}

float PZG__Component_OnDrag::DistanceToDir() const {
  // Depth is dropped, so only the distance in the plane counts.
  const eng::Vec3 d = dragDir->position();
  return eng::Vec2::Distance({d.x, d.y}, PointerWorldPoint(world()));
}

eng::Routine PZG__Component_OnDrag::Watch() {
  PZG_Base* e = Element();
  // The button must already be held at activation; otherwise the watch ends without a report.
  if (!ButtonHeld(world())) co_return;
  const float d0 = DistanceToDir();
  while (true) {
    co_await eng::NextFrame();
    // Letting go ends the watch, and a new drag needs a new activation. dragDir is tested after
    // every wait because DistanceToDir reads it untested.
    if (!ButtonHeld(world()) || !dragDir) co_return;
    // The difference is signed, so moving away never counts. Starting 10 away with moveDis 3, a
    // pointer now 6.5 away has come 3.5 closer and is reported. dragDir is read anew, so its own
    // movement counts as well.
    if (d0 - DistanceToDir() > moveDis) CallOwn(*this, e);
  }
}

// ---- pinch ------------------------------------------------------------------------------------

void PZG__Component_OnScale::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (node()->activeInHierarchy()) StartRoutine(Watch());
}

std::optional<float> PZG__Component_OnScale::TouchesApart() const {
  const eng::Input* input = InputOf(world());
  // No value stands for fewer than two touches or no input at all, and Watch takes it as the end
  // of the pinch. Touches beyond the first two are ignored.
  if (!input || input->touchCount() < 2) return std::nullopt;
  return eng::Vec2::Distance(ScreenToWorldPoint(world(), input->GetTouch(0).position),
                             ScreenToWorldPoint(world(), input->GetTouch(1).position));
}

eng::Routine PZG__Component_OnScale::Watch() {
  PZG_Base* e = Element();
  std::optional<float> d0 = TouchesApart();
  if (!d0) co_return;
  while (true) {
    co_await eng::NextFrame();
    std::optional<float> d = TouchesApart();
    if (!d) co_return;
    // The change must exceed half a unit in the wanted direction. Starting 2 apart with moveFar
    // set, 2.6 is reported and 1.4 is not; with moveFar cleared it is the other way round.
    if (std::fabs(*d - *d0) > 0.5f && ((*d > *d0 && moveFar) || (*d < *d0 && !moveFar)))
      CallOwn(*this, e);
  }
}

// ---- tilt -------------------------------------------------------------------------------------

bool GyroPoseHolds(GyroType type) {
  GyroControl* gyro = GyroControl::Instance();
  // Without a GyroControl no pose holds, so a watch simply goes on polling.
  if (!gyro) return false;
  const eng::Quat r = gyro->node()->rotation();
  // The y part of a turned unit axis is the cosine of its angle to world up, so 0.8 allows a lean
  // of about 37 degrees. Two poses cannot hold at once: the squares of up.y and right.y sum to at
  // most 1, while two values above 0.8 would need over 1.28. In between, none holds.
  const eng::Vec3 up = r.Rotate({0, 1, 0}), right = r.Rotate({1, 0, 0});
  switch (type) {
    case GyroType::Normal:
      return up.y > 0.8f;
    case GyroType::Up2Down:
      return up.y < -0.8f;
    case GyroType::Left2Down:
      return right.y > 0.8f;
    case GyroType::Right2Down:
      return right.y < -0.8f;
  }
  // A value outside the four named kinds ends up here and never holds.
  return false;
}

namespace {

void SwitchGyroOn(eng::World& world) {
  if (eng::Input* input = world.system<eng::Input>()) input->SetGyroEnabled(true);
}

}  // namespace

void PZG__Component_OnGyro::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StartRoutine(Watch());
}

eng::Routine PZG__Component_OnGyro::Watch() {
  PZG_Base* e = Element();
  // Switched on before the first pose test; this routine does not switch it off when it finishes.
  SwitchGyroOn(world());
  while (true) {
    // The wait comes first, so a pose already held at activation is reported a frame later, not
    // within the activation.
    co_await eng::NextFrame();
    if (GyroPoseHolds(gyroType)) {
      CallOwn(*this, e);
      co_return;
    }
  }
}

void PZG__Component_OnGyroLoop::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StartRoutine(Watch());
}

eng::Routine PZG__Component_OnGyroLoop::Watch() {
  PZG_Base* e = Element();
  SwitchGyroOn(world());
  while (true) {
    co_await eng::NextFrame();
    // Losing the pose only pauses the calls; they resume once it is held again.
    if (GyroPoseHolds(gyroType)) CallOwn(*this, e);
  }
}

// ---- shake ------------------------------------------------------------------------------------

void PZG__Component_MobileShake::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (GyroControl* gyro = GyroControl::Instance()) gyro->shaked = false;
}

void PZG__Component_MobileShake::Update() {
  GyroControl* gyro = GyroControl::Instance();
  if (!gyro || !gyro->shaked) return;
  // Cleared before the call, so one shake is answered once. The flag is shared by all users of
  // GyroControl and is used up here even when the node has no element.
  gyro->shaked = false;
  if (PZG_Base* e = Element()) e->OnRight();
}

// ---- two fingers ------------------------------------------------------------------------------

float PZG__Component_TwoFingers::Judge(eng::Vec2 a, eng::Vec2 b) const {
  // For points (0,0) and (3,4) the measures are 3 across, 4 up and down and 5 straight. An unknown
  // type also falls back to the straight distance.
  switch (judgeType) {
    case TwoJudgeType::XDis:
      return std::fabs(a.x - b.x);
    case TwoJudgeType::yDis:
      return std::fabs(a.y - b.y);
    case TwoJudgeType::Dis:
      break;
  }
  return eng::Vec2::Distance(a, b);
}

void PZG__Component_TwoFingers::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (autoEndDistance > 0) StartRoutine(Watch());
}

eng::Routine PZG__Component_TwoFingers::Watch() {
  // Measured from where the fingers touched down; lifting them starts a new measure.
  std::optional<float> d0;
  while (true) {
    // Sampled before the wait, so fingers already down when the routine starts set the measure in
    // that first pass.
    const eng::Input* input = InputOf(world());
    if (input && input->touchCount() >= 2) {
      float d = Judge(ScreenToWorldPoint(world(), input->GetTouch(0).position),
                      ScreenToWorldPoint(world(), input->GetTouch(1).position));
      if (!d0) d0 = d;
      // Signed, so pinching together never ends the element, and the starting distance stays fixed
      // while both fingers are down. Touching down 1.5 apart with autoEndDistance 2, the end comes
      // at 3.5.
      if (d - *d0 >= autoEndDistance) {
        if (PZG_Base* e = Element()) e->PZG_End();
        co_return;
      }
    } else {
      d0.reset();
    }
    co_await eng::NextFrame();
  }
}

// ---- charger ----------------------------------------------------------------------------------

void PZG__Component_BatteryState::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  StartRoutine(Watch());
}

eng::Routine PZG__Component_BatteryState::Watch() {
  co_await eng::Wait(0.9);
  co_await eng::NextFrame();
  while (true) {
    if (const eng::Input* input = InputOf(world())) {
      const bool charging = input->charging();
      // An empty lastCharging differs from both true and false, so the first reading is always
      // reported. The value outlives the activation: a later one reports only if the state has
      // changed since.
      if (lastCharging != charging) {
        // Stored before the call and whether or not there is an element, so a change seen without
        // one is not reported later.
        lastCharging = charging;
        if (PZG_Base* e = Element()) charging ? e->OnRight() : e->OnWrong();
      }
    }
    co_await eng::NextFrame();
  }
}

}  // namespace bb
