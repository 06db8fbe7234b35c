/*
 * Forwards presses from a node to a puzzle element. The two callback relays share ChooseTarget,
 * which stores its choice in callBack, so later presses reuse it until it is gone or has ended.
 * They pass their own node along, which tells the element which piece was tapped.
 */
#include "game/puzzle/TapRelays.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"

namespace bb {

ENG_REGISTER(TapCallBack) {
  t.Field("callBack", &TapCallBack::callBack).Method("PointerDown", &TapCallBack::PointerDown);
}
ENG_REGISTER(Tap2CallBack) {
  t.Field("callBack", &Tap2CallBack::callBack);
}
ENG_REGISTER(PointDownPass) {}

namespace {

// The own node's element unless there is none or it has ended; then the parent's.
PZG_Base* ChooseTarget(eng::Ref<PZG_Base>& callBack, eng::Node* own) {
  if (!callBack) callBack = own->GetComponent<PZG_Base>();
  if (!callBack || callBack->gameState == GameState::End) {
    // The parent's element is taken whatever its state; with none there, callBack becomes null and
    // the press does nothing.
    eng::Node* parent = own->parent();
    callBack = parent ? parent->GetComponent<PZG_Base>() : nullptr;
  }
  return callBack.get();
}

}  // namespace

void TapCallBack::OnPointerDown(const eng::PointerEventData&) {
  Relay();
}

void TapCallBack::PointerDown() {
  // The tween animates nothing and serves as a 0.1 s timer; WhileAlive skips the relay if this
  // component is gone by then.
  eng::tw::Value(world(), 0, 1, 0.1, [](float) {})
      .SetTarget(this)
      .OnComplete(eng::WhileAlive(this, [](TapCallBack* t) { t->Relay(); }));
}

void TapCallBack::Relay() {
  PZG_Base* target = ChooseTarget(callBack, node());
  if (!target) return;
  if (target->node() != node()) node()->SetParent(target->node(), true);
  target->OnTapCallBack(node());
}

void Tap2CallBack::OnPointerDown(const eng::PointerEventData&) {
  if (PZG_Base* target = ChooseTarget(callBack, node())) target->OnTapCallBack(node());
}

void PointDownPass::OnPointerDown(const eng::PointerEventData& e) {
  eng::Node* parent = node()->parent();
  if (auto* element = parent ? parent->GetComponent<PZG_Base>() : nullptr)
    element->OnPointerDown(e);
}

}  // namespace bb
