#include "game/puzzle/PZG_Base.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

namespace {

eng::Node* NodeOf(eng::Collider2D* c) {
  return c ? c->node() : nullptr;
}

// A component removed after the snapshot was taken is skipped until the next snapshot.
PZG__Component* Live(const eng::Ref<PZG__Component>& r) {
  PZG__Component* c = r.get();
  return c && !c->IsDestroying() ? c : nullptr;
}

bool RecordsLastState(GameState kind) {
  switch (kind) {
    case GameState::Tap:
    case GameState::TapThenRelease:
    case GameState::OnRight:
    case GameState::OnWrong:
    case GameState::MultiTap:
      return true;
    default:
      return false;
  }
}

}  // namespace

void PZG_Base::TakeSnapshot() {
  auto list = std::make_shared<Snapshot>();
  // A component on its way out (removed earlier in this frame) is left out already.
  for (const auto& c : node()->components())
    if (auto* p = dynamic_cast<PZG__Component*>(c.get()); p && !p->IsDestroying())
      list->emplace_back(p);
  snapshot_ = std::move(list);
}

void PZG_Base::ActPzgCmp() {
  auto list = snapshot_;
  if (!list) return;
  for (const auto& r : *list) {
    PZG__Component* c = Live(r);
    // The state is read again for every component: an earlier one may have changed it.
    if (c && c->activeState == gameState) c->ActiveStuff(nullptr);
  }
}

void PZG_Base::EventPass(GameState kind, eng::Node* arg) {
  auto list = snapshot_;
  if (gameState != GameState::Start || !list) return;
  if (RecordsLastState(kind)) lastActiveState = kind;
  eng::Ref<eng::Node> argRef(arg);
  for (const auto& r : *list) {
    PZG__Component* c = Live(r);
    if (c && c->activeState == kind) c->ActiveStuff(argRef.get());
  }
}

void PZG_Base::Awake() {
  TakeSnapshot();
  ActPzgCmp();
}

void PZG_Base::Start() {
  if (autoStart) PZG_Start();
}

void PZG_Base::PZG_Start() {
  if (!node() || !node()->activeInHierarchy()) return;
  // Retaken even when the start is refused below.
  TakeSnapshot();
  // An ended element may start again, but one already in Start is refused, so repeated calls do
  // not activate its Start components twice.
  if (gameState != GameState::Wait && gameState != GameState::End) return;
  gameState = GameState::Start;
  ActPzgCmp();
}

void PZG_Base::PZG_End() {
  if (gameState == GameState::End) return;
  // Set before the pass: ActPzgCmp matches against it, and an End component that calls PZG_End
  // again returns at the check above.
  gameState = GameState::End;
  ActPzgCmp();
}

void PZG_Base::OnPointerDown(const eng::PointerEventData& e) {
  isTapping_ = true;
  // The button that went down in this frame decides; without an input system (a relay calling
  // in directly) the event's own button does.
  const eng::Input* input = world().system<eng::Input>();
  bool secondary =
      input ? input->GetButtonDown(eng::Input::kSecondary) : e.button == eng::Input::kSecondary;
  if (secondary)
    OnTap2CallBack(nullptr);
  else
    OnTapCallBack(nullptr);
  OnMultiTapCallBack(nullptr);
}

void PZG_Base::OnPointerUp(const eng::PointerEventData&) {
  OnTapThenReleaseCallBack(nullptr);
}

void PZG_Base::OnPointerClick(const eng::PointerEventData&) {
  EventPass(GameState::Click, nullptr);
}

// The relayed node is not passed on: tap components only learn that a tap happened.
void PZG_Base::OnMultiTapCallBack(eng::Node*) {
  EventPass(GameState::MultiTap, nullptr);
}

void PZG_Base::OnTapCallBack(eng::Node*) {
  EventPass(GameState::Tap, nullptr);
}

void PZG_Base::OnTap2CallBack(eng::Node*) {
  EventPass(GameState::Tap2, nullptr);
}

void PZG_Base::OnTapThenReleaseCallBack(eng::Node*) {
  if (isTapping_) EventPass(GameState::TapThenRelease, nullptr);
}

void PZG_Base::RefreshComponent() {
  StartRoutine(RefreshComponent2());
}

// The one-frame wait lets in changes made to the components during the rest of the current frame.
eng::Routine PZG_Base::RefreshComponent2() {
  co_await eng::NextFrame();
  TakeSnapshot();
}

void PZG_Base::OnCall(eng::Node* node) {
  EventPass(GameState::OnCall, node);
}

void PZG_Base::OnRight() {
  EventPass(GameState::OnRight, nullptr);
}

void PZG_Base::OnWrong() {
  EventPass(GameState::OnWrong, nullptr);
}

std::vector<eng::Ref<eng::Node>>& PZG_Base::StoreObjs() {
  if (!storeObjs) storeObjs.emplace();
  return *storeObjs;
}

void PZG_Base::TriggerEnter(eng::Node* other) {
  EventPass(GameState::TriggerEnter, other);
}

void PZG_Base::TriggerExit(eng::Node* other) {
  EventPass(GameState::TriggerExit, other);
}

void PZG_Base::OnTriggerEnter2D(eng::Collider2D* other) {
  TriggerEnter(NodeOf(other));
}

void PZG_Base::OnTriggerStay2D(eng::Collider2D* other) {
  EventPass(GameState::TriggerStay, NodeOf(other));
}

void PZG_Base::OnTriggerExit2D(eng::Collider2D* other) {
  TriggerExit(NodeOf(other));
}

// Collisions share the trigger kinds, so a component cannot tell a solid contact from a trigger
// one.
void PZG_Base::OnCollisionEnter2D(eng::Collider2D* other) {
  TriggerEnter(NodeOf(other));
}

void PZG_Base::OnCollisionExit2D(eng::Collider2D* other) {
  TriggerExit(NodeOf(other));
}

ENG_REGISTER(PZG_Base) {
  t.Field("autoStart", &PZG_Base::autoStart)
      .Field("storeObjs", &PZG_Base::storeObjs)
      .Field("gameState", &PZG_Base::gameState)
      .Field("lastActiveState", &PZG_Base::lastActiveState)
      .Method("PZG_Start", &PZG_Base::PZG_Start)
      .Method("PZG_End", &PZG_Base::PZG_End)
      .Method("OnRight", &PZG_Base::OnRight)
      .Method("OnWrong", &PZG_Base::OnWrong)
      .Method("RefreshComponent", &PZG_Base::RefreshComponent);
}

}  // namespace bb
