/*
 * Activations become tweens in the component's world: the moving and turning components chain a
 * delay, a linear motion and callbacks, and bind the sequence to the target instead of to
 * themselves. DoKill depends on that binding when it stops the motion of a target. Start lists are
 * copied into the callbacks, so these need nothing from the component, while callbacks that do use
 * it hold a Ref and test it first. RandomGrid instead draws a full set of positions, then either
 * sets them at once or glides to them.
 */
#include "game/puzzle/UIMotionComponents.h"

#include <random>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITween.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_MoveRt) {
  t.Base<PZG__Component>()
      .Field("targetPos", &PZG__Component_MoveRt::targetPos)
      .Field("targetRt", &PZG__Component_MoveRt::targetRt)
      .Field("duration", &PZG__Component_MoveRt::duration)
      .Field("delay", &PZG__Component_MoveRt::delay)
      .Field("loop", &PZG__Component_MoveRt::loop)
      .Field("back", &PZG__Component_MoveRt::back)
      .Field("delayBack", &PZG__Component_MoveRt::delayBack)
      .Field("startPZG_Arr", &PZG__Component_MoveRt::startPZG_Arr);
}
ENG_REGISTER(PZG__Component_MoveHand) {
  t.Base<PZG__Component>()
      .Field("targetPos", &PZG__Component_MoveHand::targetPos)
      .Field("targetRt", &PZG__Component_MoveHand::targetRt)
      .Field("duration", &PZG__Component_MoveHand::duration)
      .Field("delay", &PZG__Component_MoveHand::delay)
      .Field("handName", &PZG__Component_MoveHand::handName)
      .Field("showOnce", &PZG__Component_MoveHand::showOnce);
}
ENG_REGISTER(PZG__Component_TutorMovement) {
  t.Base<PZG__Component>()
      .Field("targetPos", &PZG__Component_TutorMovement::targetPos)
      .Field("targetRt", &PZG__Component_TutorMovement::targetRt)
      .Field("duration", &PZG__Component_TutorMovement::duration)
      .Field("delay", &PZG__Component_TutorMovement::delay);
}
ENG_REGISTER(PZG__Component_RotateRt) {
  t.Base<PZG__Component>()
      .Field("targetRt", &PZG__Component_RotateRt::targetRt)
      .Field("duration", &PZG__Component_RotateRt::duration)
      .Field("endValue", &PZG__Component_RotateRt::endValue)
      .Field("delay", &PZG__Component_RotateRt::delay)
      .Field("loop", &PZG__Component_RotateRt::loop)
      .Field("back", &PZG__Component_RotateRt::back)
      .Field("startPZG_Arr", &PZG__Component_RotateRt::startPZG_Arr)
      .Field("onEndValueStartArr", &PZG__Component_RotateRt::onEndValueStartArr);
}
ENG_REGISTER(PZG__Component_ScaleRt) {
  t.Base<PZG__Component>()
      .Field("targetRt", &PZG__Component_ScaleRt::targetRt)
      .Field("duration", &PZG__Component_ScaleRt::duration)
      .Field("endValue", &PZG__Component_ScaleRt::endValue);
}
ENG_REGISTER(PZG__Component_SetParent) {
  t.Base<PZG__Component>()
      .Field("childT", &PZG__Component_SetParent::childT)
      .Field("parentT", &PZG__Component_SetParent::parentT);
}
ENG_REGISTER(PZG__Component_RandomGrid) {
  t.Base<PZG__Component>()
      .Field("holders", &PZG__Component_RandomGrid::holders)
      .Field("images", &PZG__Component_RandomGrid::images)
      .Field("rightImage", &PZG__Component_RandomGrid::rightImage)
      .Method("ResetPos", &PZG__Component_RandomGrid::ResetPos);
}
ENG_REGISTER(PZG__Component_RotateRandom) {
  t.Base<PZG__Component>().Field("target", &PZG__Component_RotateRandom::target);
}
ENG_REGISTER(PZG__Component_DoKill) {
  t.Base<PZG__Component>()
      .Field("target", &PZG__Component_DoKill::target)
      .Field("delay", &PZG__Component_DoKill::delay)
      .Field("killAll", &PZG__Component_DoKill::killAll);
}

// Starts the elements in list order and skips empty entries.
void StartAll(const StartList& list) {
  for (const auto& e : list)
    if (e) e->PZG_Start();
}

namespace {

// A linear move of a rectangle's anchored position, bound to the rectangle.
eng::TweenHandle MoveAnchored(eng::RectTransform* rt, eng::Vec2 to, float duration) {
  return eng::tw::AnchorPos(rt, to, duration).SetEase(eng::Ease::Linear);
}

}  // namespace

// ---- moves ------------------------------------------------------------------------------------

void PZG__Component_MoveRt::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::RectTransform* rt = targetRt.get();
  if (!rt) return;
  // Read at activation, before the delay, so the way back leads to where the rectangle stood then.
  // An activation in the middle of a move takes the point reached so far.
  const eng::Vec2 p0 = rt->anchoredPosition;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendInterval(delay).Append(MoveAnchored(rt, targetPos, duration));
  // Placed between the way out and the way back: with delay 1, duration 2 and delayBack 1, the
  // elements start at 3 s and the rectangle is back at 6 s. In a loop they are started on each
  // pass.
  seq.AppendCallback([list = startPZG_Arr] { StartAll(list); });
  if (back) seq.AppendInterval(delayBack).Append(MoveAnchored(rt, p0, duration));
  if (loop) seq.SetLoops(-1);
  seq.SetTarget(rt);
}

void PZG__Component_MoveHand::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  auto* group = GetComponent<eng::CanvasGroup>();
  // A stored value other than 0 means the hand has already made its move once. It is hidden
  // through alpha, so its node stays active, and without a group it is not hidden.
  if (world().prefs().GetInt(handName, 0) != 0) {
    showed_ = true;
    if (group) group->alpha = 0;
    return;
  }
  if (group) group->alpha = 1;
  eng::RectTransform* rt = targetRt.get();
  if (!rt) return;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendInterval(delay).Append(MoveAnchored(rt, targetPos, duration));
  // Stored at the end of the move and not at activation, so a hand cut short is shown again next
  // time. The sequence is bound to the rectangle and can outlive this component, hence the test of
  // self.
  seq.AppendCallback([this, self = eng::Ref<PZG__Component_MoveHand>(this)] {
    if (!self) return;
    showed_ = finished_ = true;
    world().prefs().SetInt(handName, 1);
    world().prefs().Save();
  });
  seq.SetLoops(-1).SetTarget(rt);
}

void PZG__Component_MoveHand::Update() {
  // Set only by the callback above, so presses are ignored until the hand has completed a pass. An
  // activation that finds the preference stored does not set it.
  if (!finished_) return;
  const eng::Input* input = world().system<eng::Input>();
  if (input && input->GetButtonDown(eng::Input::kPrimary)) node()->SetActive(false);
}

void PZG__Component_TutorMovement::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::RectTransform* rt = targetRt.get();
  if (!rt) return;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendInterval(delay).Append(MoveAnchored(rt, targetPos, duration));
  // Repeats without ending the element or starting others; the motion lasts until its tween is
  // killed.
  seq.SetLoops(-1).SetTarget(rt);
}

// ---- turn and scale ---------------------------------------------------------------------------

void PZG__Component_RotateRt::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::RectTransform* rt = targetRt.get();
  if (!rt) return;
  sequence_ = eng::tw::NewSequence(world());
  sequence_.AppendInterval(delay).Append(
      eng::tw::LocalRotate(rt->node(), endValue, duration).SetEase(eng::Ease::Linear));
  // Runs when endValue is reached, while startPZG_Arr waits for the way back: with no delay and
  // duration 0.5 that is 0.5 s against 1 s. Without back both run at the same point, this list
  // first.
  sequence_.AppendCallback([list = onEndValueStartArr] { StartAll(list); });
  // The way back goes to rotation zero, not to the angle held at activation as MoveRt does with
  // its position.
  if (back)
    sequence_.Append(
        eng::tw::LocalRotate(rt->node(), {0, 0, 0}, duration).SetEase(eng::Ease::Linear));
  sequence_.AppendCallback([list = startPZG_Arr] { StartAll(list); });
  if (loop) sequence_.SetLoops(-1);
  sequence_.SetTarget(rt->node());
}

void PZG__Component_ScaleRt::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::RectTransform* rt = targetRt.get();
  if (!rt) return;
  eng::tw::Scale(rt->node(), endValue, duration)
      .SetEase(eng::Ease::Linear)
      .OnComplete([self = eng::Ref<PZG__Component_ScaleRt>(this)] {
        // The tween works on the target's node, which may outlast this component.
        if (!self) return;
        if (PZG_Base* e = self->node()->GetComponent<PZG_Base>()) e->PZG_End();
      });
}

// ---- placing ----------------------------------------------------------------------------------

void PZG__Component_SetParent::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!childT || !parentT) return;
  childT->SetParent(parentT.get(), true);
  // Follows SetParent because the order is the one among the new parent's children.
  childT->SetAsFirstSibling();
}

// Draws without putting back: each image takes a random holder position out of the pool, so no
// holder is used twice, and the right picture gets one that is left. With four holders and three
// images exactly one remains for it.
PZG__Component_RandomGrid::Draw PZG__Component_RandomGrid::DrawPositions() {
  std::vector<eng::Vec2> pool;
  for (const auto& h : holders)
    if (h) {
      eng::Vec3 p = h->node()->position();
      pool.push_back({p.x, p.y});
    }
  Draw draw;
  // picks[i] belongs to images[i], and an empty image entry still uses up a holder. With fewer
  // holders than images picks is the shorter list, so callers loop over picks.
  for (size_t i = 0; i < images.size(); ++i) {
    if (pool.empty()) break;
    // Both ends are included, hence size - 1; the test for an empty pool above keeps that from
    // wrapping around.
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    size_t k = pick(world().random());
    draw.picks.push_back(pool[k]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // If several holders are left, the first in list order is taken and the rest stay free.
  if (!pool.empty()) {
    draw.right = pool.front();
  } else {
    eng::LogWarning("RandomGrid: '", node()->name(),
                    "' has no holder left for its right picture; it keeps its place");
    // Falls back to the picture's present position, so callers can move it to draw.right without a
    // special case.
    if (rightImage) {
      eng::Vec3 p = rightImage->node()->position();
      draw.right = {p.x, p.y};
    }
  }
  return draw;
}

void PZG__Component_RandomGrid::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  Draw draw = DrawPositions();
  for (size_t i = 0; i < draw.picks.size(); ++i)
    if (images[i]) images[i]->node()->SetPosition({draw.picks[i].x, draw.picks[i].y, 0});
  rightPos = draw.right;
  if (rightImage) rightImage->node()->SetPosition({rightPos.x, rightPos.y, 0});
}

// Makes a new draw like an activation, but lets the pictures glide for 0.3 s. rightPos changes at
// once, so during the glide it holds the destination and not the place seen on screen.
void PZG__Component_RandomGrid::ResetPos() {
  Draw draw = DrawPositions();
  for (size_t i = 0; i < draw.picks.size(); ++i)
    if (images[i]) eng::tw::Move(images[i]->node(), {draw.picks[i].x, draw.picks[i].y, 0}, 0.3);
  rightPos = draw.right;
  if (rightImage) eng::tw::Move(rightImage->node(), {rightPos.x, rightPos.y, 0}, 0.3);
}

void PZG__Component_RotateRandom::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!target) target = node();
}

void PZG__Component_DoKill::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (eng::Node* t = target.get()) {
    // The first behaviour: a rectangle only lays the node out.
    for (const auto& c : t->components()) {
      if (dynamic_cast<eng::RectTransform*>(c.get())) continue;
      c->StopAllRoutines();
      break;
    }
    // Two kills are needed because the target differs by component: RotateRt binds its sequence to
    // the node, MoveRt to the rectangle.
    eng::tw::Kill(t);
    if (auto* rt = eng::RectTransform::Of(t)) eng::tw::Kill(rt);
  }
  // Independent of target, so it also applies when none is set.
  if (killAll) eng::tw::KillAll(world());
}

}  // namespace bb
