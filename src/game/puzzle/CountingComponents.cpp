/*
 * Turns repeated or lasting activations into answers on the element a component belongs to.
 * ActiveStuff is the entry in each class: it runs the base version first, then either updates a
 * count or sum that survives between calls, or starts a routine that works on later frames.
 * Element() is checked for null before each answer, and the routines ask for it only when they
 * have something to report, since it may be gone by then.
 */
#include "game/puzzle/CountingComponents.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_ActCountDynamic) {
  t.Base<PZG__Component>()
      .Field("actCount", &PZG__Component_ActCountDynamic::actCount)
      .Field("curCount", &PZG__Component_ActCountDynamic::curCount)
      .Field("autoEnd", &PZG__Component_ActCountDynamic::autoEnd)
      .Method("ResetPzg", &PZG__Component_ActCountDynamic::ResetPzg);
}
ENG_REGISTER(PZG__Component_ActCountEnd) {
  t.Base<PZG__Component>()
      .Field("actCount", &PZG__Component_ActCountEnd::actCount)
      .Field("curCount", &PZG__Component_ActCountEnd::curCount)
      .Method("ResetPzg", &PZG__Component_ActCountEnd::ResetPzg)
      .Method("ResetPzgWithValue", &PZG__Component_ActCountEnd::ResetPzgWithValue);
}
ENG_REGISTER(PZG__Component_CountEnd) {
  t.Base<PZG__Component>()
      .Field("countTime", &PZG__Component_CountEnd::countTime)
      .Field("autoEnd", &PZG__Component_CountEnd::autoEnd)
      .Method("ResetCountSum", &PZG__Component_CountEnd::ResetCountSum);
}
ENG_REGISTER(PZG__Component_TimeCount) {
  t.Base<PZG__Component>().Field("counting", &PZG__Component_TimeCount::counting);
}
ENG_REGISTER(PZG__Component_TriggerStayTime) {
  t.Base<PZG__Component>().Field("stayTime", &PZG__Component_TriggerStayTime::stayTime);
}
ENG_REGISTER(PZG__Component_DisCount) {
  t.Base<PZG__Component>()
      .Field("target", &PZG__Component_DisCount::target)
      .Field("countingDis", &PZG__Component_DisCount::countingDis);
}
ENG_REGISTER(PZG__Component_DisJudge) {
  t.Base<PZG__Component>().Field("targetArr", &PZG__Component_DisJudge::targetArr);
}

// ---- counting activations ------------------------------------------------------------------

void PZG__Component_ActCountDynamic::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  PZG_Base* button = n ? n->GetComponent<PZG_Base>() : nullptr;
  // A node without an element, or one whose element has no recorded state, changes nothing and
  // gets no answer. Any other recorded state leaves the count alone but still gets the answer for
  // the current count.
  if (!button || !button->lastActiveState) return;
  if (*button->lastActiveState == GameState::MultiTap) {
    ++curCount;
    eng::Log("count++: ", curCount);
  } else if (*button->lastActiveState == GameState::TapThenRelease) {
    --curCount;
    eng::Log("count--: ", curCount);
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // With actCount 2, a release at 0 stays at 0 and a third press stays at 2, so the next release
  // gives 1.
  curCount = std::clamp(curCount, 0, std::max(actCount, 0));
  PZG_Base* element = Element();
  if (!element) return;
  if (curCount < actCount) return element->OnWrong();
  // OnRight can run code that removes this node, so the node is held by a reference and tested
  // afterwards, and the element is looked up again rather than reused.
  eng::Ref<eng::Node> self(node());
  element->OnRight();
  if (!autoEnd || !self) return;
  element = Element();
  if (element) element->PZG_End();
  // The node goes with its element. It is taken out of play at once and deleted at the end of
  // the frame: the element's pass that activated this component is still running.
  if (self) {
    self->SetActive(false);
    self->world().Destroy(self.get());
  }
}

void PZG__Component_ActCountEnd::Awake() {
  Publish();
  PZG__Component::Awake();
}

void PZG__Component_ActCountEnd::Publish() {
  if (PZG_Base* element = Element()) element->var = curCount;
}

// Setting the count never ends the element, even at or above actCount; the next activation does.
// With actCount 3 and a value of 5, that activation makes it 6 and ends.
void PZG__Component_ActCountEnd::ResetPzgWithValue(int value) {
  curCount = value;
  Publish();
}

void PZG__Component_ActCountEnd::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  ++curCount;
  // Published before the test, so whatever reacts to PZG_End already finds the final count in var.
  // The count is not reset here, so activations after the end call PZG_End again.
  Publish();
  if (curCount < actCount) return;
  if (PZG_Base* element = Element()) element->PZG_End();
}

// ---- time ----------------------------------------------------------------------------------

void PZG__Component_CountEnd::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  countSum += world().deltaTime();
  eng::Log("countSum: ", countSum);
  // Reaching countTime exactly is enough: at 0.5 s a frame and a countTime of 2, the fourth
  // activation answers. Gaps between contacts neither add to the sum nor clear it.
  if (countTime > countSum) return;
  PZG_Base* element = Element();
  if (!element) return;
  if (autoEnd)
    element->PZG_End();
  else
    element->OnCall(n);
}

void PZG__Component_TimeCount::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // An activation while the node is inactive starts no timer and is not made up later. Timers are
  // independent: with counting 2, activations at 0 s and 0.5 s call PZG_End at about 2 s and 2.5
  // s.
  if (node()->activeInHierarchy()) StartRoutine(Count());
}

eng::Routine PZG__Component_TimeCount::Count() {
  co_await eng::Wait(counting);
  if (PZG_Base* element = Element()) element->PZG_End();
}

void PZG__Component_TriggerStayTime::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  time += world().deltaTime();
  // Here the limit must be passed, not just reached. With stayTime 3 and 0.5 s a frame, the sixth
  // activation stands at 3.0 and is silent, the seventh answers OnWrong and the eighth ends the
  // element.
  if (time <= stayTime) return;
  PZG_Base* element = Element();
  if (!element) return;
  if (!isTimeOvered) {
    isTimeOvered = true;
    element->OnWrong();
  } else {
    element->PZG_End();
  }
}

// ---- distance ------------------------------------------------------------------------------

void PZG__Component_DisCount::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!target) target = node();
  if (node()->activeInHierarchy()) StartRoutine(Follow());
}

// The target's screen position over the screen width (both coordinates), so the budget means
// the same on every screen. A UI node's world position is in screen pixels already.
eng::Vec2 PZG__Component_DisCount::Measure() const {
  eng::Node* t = target.get();
  // A target that has gone reports the last position, so it adds no distance and the budget stays
  // as it is.
  if (!t) return lastPos;
  eng::Vec3 p = t->position();
  if (t->GetComponent<eng::RectTransform>()) {
    auto* canvas = t->GetComponentInParent<eng::Canvas>();
    float width = canvas ? canvas->screenSize().x : 0;
    // Dividing both coordinates by the width keeps the proportions: on a canvas 1000 wide, a move
    // of 300 across and 400 up costs 0.5. Without a known width the plain position is used.
    return width > 0 ? eng::Vec2{p.x / width, p.y / width} : eng::Vec2{p.x, p.y};
  }
  eng::Camera* cam = eng::Camera::Main(world());
  if (!cam) return {p.x, p.y};
  eng::Vec2 s = cam->WorldToScreen(p);
  float width = cam->PixelSize().x;
  return width > 0 ? eng::Vec2{s.x / width, s.y / width} : s;
}

eng::Routine PZG__Component_DisCount::Follow() {
  // Measured afresh on activation, so movement made before it costs nothing. Once the budget is
  // used up, a later activation ends the element on its next frame, even if the target stands
  // still.
  lastPos = Measure();
  while (true) {
    co_await eng::NextFrame();
    eng::Vec2 p = Measure();
    eng::Vec2 d{p.x - lastPos.x, p.y - lastPos.y};
    countingDis -= d.Length();
    if (countingDis <= 0) {
      if (PZG_Base* element = Element()) element->PZG_End();
      co_return;
    }
    lastPos = p;
  }
}

void PZG__Component_DisJudge::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (node()->activeInHierarchy()) StartRoutine(Watch());
}

eng::Routine PZG__Component_DisJudge::Watch() {
  // Start positions are matched to targets by index, so an empty target still gets a placeholder,
  // and targetArr must keep its order and not grow while the routine runs.
  std::vector<eng::Vec3> start;
  for (auto& t : targetArr)
    start.push_back(t ? t->position() : eng::Vec3{});
  while (true) {
    co_await eng::NextFrame();
    // All present targets must be away from their starts in the same frame; a piece moved back
    // counts as unmoved again. If none is present, the element ends on the first check.
    bool allMoved = true;
    for (size_t i = 0; i < targetArr.size() && allMoved; ++i) {
      eng::Node* t = targetArr[i].get();
      if (!t) continue;
      eng::Vec3 d = t->position() - start[i];
      // Vector equality within the usual 1e-5 tolerance on the squared length.
      if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) allMoved = false;
    }
    if (!allMoved) continue;
    if (PZG_Base* element = Element()) element->PZG_End();
    co_return;
  }
}

}  // namespace bb
