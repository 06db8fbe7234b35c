// The puzzle element: a behaviour with a small state (Wait, Start, End) that turns what happens to
// its node — presses, releases, clicks, contacts, relayed taps and calls from other pieces — into
// dispatches to the puzzle components on the same node. The element decides nothing itself; a
// level's behaviour is the wiring of elements and components in the scene data.
//
// Components are dispatched from a snapshot taken at creation, at every start of an active
// element and one frame after RefreshComponent. State passes (entering Start or End) activate the
// components whose kind equals the current state, re-read for each component, so a component that
// ends the element mid-pass lets the rest of the pass see End. Event passes (taps, contacts,
// calls) run only while the element is in Start, checked once before the pass.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/puzzle/GameState.h"

namespace bb {

class PZG__Component;

class PZG_Base : public eng::Component,
                 public eng::PointerDownHandler,
                 public eng::PointerUpHandler,
                 public eng::PointerClickHandler {
 public:
  using Snapshot = std::vector<eng::Ref<PZG__Component>>;

  // Starts itself at its first frame.
  bool autoStart = false;
  // Nodes collected by this element's components; absent until first used (see StoreObjs).
  std::optional<std::vector<eng::Ref<eng::Node>>> storeObjs;
  // A value one component publishes for others (a count, as a rule).
  std::any var;
  GameState gameState = GameState::Wait;
  // The last of Tap, TapThenRelease, OnRight, OnWrong and MultiTap this element dispatched.
  std::optional<GameState> lastActiveState;

  virtual void PZG_Start();
  virtual void PZG_End();

  // Pointer press on the node: Tap (or Tap2 for the secondary button), then MultiTap. Relays on
  // child nodes call it directly with their own event.
  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) final;
  void OnPointerClick(const eng::PointerEventData& e) final;

  virtual void OnMultiTapCallBack(eng::Node* node);
  virtual void OnTapCallBack(eng::Node* node);
  virtual void OnTap2CallBack(eng::Node* node);
  virtual void OnTapThenReleaseCallBack(eng::Node* node);

  // Retakes the component snapshot one frame from now.
  void RefreshComponent();
  void OnCall(eng::Node* node);
  void OnRight();
  void OnWrong();

  // The selection list, made on first use.
  std::vector<eng::Ref<eng::Node>>& StoreObjs();
  bool hasSnapshot() const { return snapshot_ != nullptr; }
  const Snapshot* snapshot() const { return snapshot_.get(); }
  bool isTapping() const { return isTapping_; }

  // Contact reports of the node's colliders. Physics calls these; they are not for subclasses.
  void OnTriggerEnter2D(eng::Collider2D* other) final;
  void OnTriggerStay2D(eng::Collider2D* other) final;
  void OnTriggerExit2D(eng::Collider2D* other) final;
  void OnCollisionEnter2D(eng::Collider2D* other) final;
  void OnCollisionExit2D(eng::Collider2D* other) final;

 protected:
  // Creation step: snapshot, then the state pass of the state the element was created in.
  void Awake() override;
  // First-frame step: the optional self-start.
  void Start() override;

 private:
  void TakeSnapshot();
  void ActPzgCmp();
  void EventPass(GameState kind, eng::Node* arg);
  eng::Routine RefreshComponent2();
  void TriggerEnter(eng::Node* other);
  void TriggerExit(eng::Node* other);

  // Shared so that a pass keeps walking the list it began with when a nested start retakes it.
  std::shared_ptr<const Snapshot> snapshot_;
  bool isTapping_ = false;
};

}  // namespace bb
