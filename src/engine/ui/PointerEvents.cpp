/*
 * Turns the polled pointer state into handler calls, and separately works out a per-frame pointer
 * summary on demand. OnInput handles hover first, then the press, move and release of one tracked
 * button. The targets found at the press are held as Refs until the release, so drag and up events
 * go where the press began, not to what lies under the pointer later. pointer() keeps its own
 * verdict on the press and does not depend on OnInput having run.
 */
#include "engine/ui/PointerEvents.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {}  // namespace

EventSystem::EventSystem(World& world, Input& input) : world_(world), input_(input) {
  world_.AddSystem(this);
}

EventSystem::~EventSystem() {
  world_.RemoveSystem(this);
}

std::vector<Graphic*> EventSystem::RaycastAllUI(Vec2 screenPoint) const {
  return Canvas::RaycastAll(world_, screenPoint);
}

// Writes the cached frame as well, because pointer() returns it unchanged for the rest of the
// frame and would otherwise report the old gate.
void EventSystem::SetGate(bool closed) {
  gated_ = closed;
  frame_.gated = closed;
}

// The first call in a world frame fills frame_; later calls return the same values, even if the UI
// has changed in between.
const PointerFrame& EventSystem::pointer() const {
  if (frameOf_ == world_.frameCount()) return frame_;
  frameOf_ = world_.frameCount();
  PointerFrame& f = frame_;
  f.pressed = input_.GetButtonDown();
  f.held = input_.GetButton();
  f.released = input_.GetButtonUp();
  f.screen = input_.pointerPosition();
  Camera* cam = Camera::Main(world_);
  f.world = cam ? cam->ScreenToWorld(f.screen) : Vec3{};
  f.world.z = 0;
  auto hits = RaycastAllUI(f.screen);
  // One hit that counts as world is enough to clear overUI, even when it lies beneath ordinary
  // graphics.
  f.overUI = !hits.empty() && std::none_of(hits.begin(), hits.end(),
                                           [](const Graphic* g) { return g->countsAsWorld; });
  f.gated = gated_;
  // Each press is judged once, where it began, also when nobody asked in its first frame.
  Vec2 pressAt = input_.pressPosition(Input::kPrimary);
  // Comparing the press position tells a new press from the one already judged when the frames in
  // between, the release included, were never asked for.
  if (f.pressed || (f.held && (!pressJudged_ || pressAt != judgedAt_))) {
    pressTakenByUI_ = TakenByUI(pressAt);
    pressJudged_ = true;
    judgedAt_ = pressAt;
  }
  // Must come before the verdict is cleared: in the release frame held is already false, yet
  // readers still need to see who owned the press.
  f.takenByUI = pressTakenByUI_ && (f.pressed || f.held || f.released);
  if (!f.held) pressTakenByUI_ = pressJudged_ = false;
  return f;
}

bool EventSystem::TakenByUI(Vec2 screenPoint) const {
  auto hits = RaycastAllUI(screenPoint);
  // A control takes its press wherever it sits, also on a bar that otherwise counts as the game
  // area.
  if (hits.empty()) return false;
  // Only the top-most hit and its ancestors count; a control covered by an unrelated graphic does
  // not take the press.
  Node* hit = hits.front()->node();
  return FindHandler<PointerClickHandler>(hit) || FindHandler<PointerDownHandler>(hit) ||
         FindHandler<DragHandler>(hit);
}

// Any UI hit ends the search, so a graphic with countsAsWorld still blocks the world raycast and
// sets overUI here, unlike PointerFrame::overUI.
Node* EventSystem::Raycast(Vec2 screenPoint, bool* overUI) const {
  if (overUI) *overUI = false;
  auto ui = RaycastAllUI(screenPoint);
  if (!ui.empty()) {
    if (overUI) *overUI = true;
    return ui.front()->node();
  }
  if (!world_.pointerRaycast) return nullptr;
  Camera* cam = Camera::Main(world_);
  if (!cam) return nullptr;
  return world_.pointerRaycast(cam->ScreenToWorld(screenPoint).xy());
}

PointerEventData EventSystem::MakeEvent(Vec2 position, Node* hit, bool overUI) const {
  PointerEventData e;
  // Hover events occur with no button tracked (button_ is -1) and report the primary one.
  e.button = button_ < 0 ? Input::kPrimary : button_;
  e.position = position;
  e.delta = input_.pointerDelta();
  e.pressPosition = pressPosition_;
  if (Camera* cam = Camera::Main(world_)) e.worldPosition = cam->ScreenToWorld(position);
  e.hit = hit;
  e.pressed = pressTarget_;
  e.overUI = overUI;
  e.dragging = dragging_;
  return e;
}

void EventSystem::OnInput() {
  Vec2 pos = input_.pointerPosition();
  bool overUI = false;
  Node* hit = Raycast(pos, &overUI);
  PointerEventData e = MakeEvent(pos, hit, overUI);
  ProcessHover(e);
  // The lowest-numbered button that went down wins. While it is tracked, other buttons going down
  // are ignored, and they need a fresh down to start a press later.
  if (button_ < 0) {
    for (int b = 0; b < Input::kButtons; ++b)
      if (input_.GetButtonDown(b)) {
        button_ = b;
        ProcessPress(e);
        break;
      }
  }
  if (button_ < 0) return;
  // Rebuilt because ProcessPress filled e for the press position and changed the press state that
  // MakeEvent copies.
  e = MakeEvent(pos, hit, overUI);
  ProcessMove(e);
  // Checked in the same pass as the press, so a tap within one frame still gets its release.
  // Testing the held state too ends the press when no up edge was seen.
  if (input_.GetButtonUp(button_) || !input_.GetButton(button_)) {
    e = MakeEvent(pos, hit, overUI);
    ProcessRelease(e);
  }
}

void EventSystem::ProcessPress(PointerEventData& e) {
  // The hit is looked up again where the button went down, since the pointer may have moved on by
  // the time this frame is handled.
  pressPosition_ = input_.pressPosition(button_);
  bool overUI = false;
  Node* hit = Raycast(pressPosition_, &overUI);
  e = MakeEvent(pressPosition_, hit, overUI);
  e.button = button_;
  pressHit_ = hit;
  dragging_ = false;
  clickTarget_ = FindHandler<PointerClickHandler>(hit);
  dragTarget_ = FindHandler<DragHandler>(hit);
  pressTarget_ = FindHandler<PointerDownHandler>(hit);
  // A click handler without a down handler still shows as the pressed node, but e.target stays
  // null and no down event is sent.
  if (!pressTarget_) pressTarget_ = clickTarget_;
  e.pressed = pressTarget_;
  e.target = FindHandler<PointerDownHandler>(hit);
  SendToHandler<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::ProcessMove(PointerEventData& e) {
  Node* drag = dragTarget_.get();
  if (!drag) return;
  bool began = false;
  if (!dragging_) {
    // With a press at (100, 100), (106, 107) is about 9.2 away and does nothing, while (106, 108)
    // is exactly 10 and begins the drag.
    if (Vec2::Distance(e.position, pressPosition_) < kDragThreshold) return;
    began = true;
    dragging_ = true;
    e.dragging = true;
    e.target = drag;
    SendOnNode<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  if (!dragTarget_) return;                 // a begin-drag handler may have destroyed it
  // The frame that begins a drag sends a drag step too, even with a zero delta, so the distance
  // already covered is reported.
  if (!began && e.delta == Vec2{}) return;  // drag steps follow movement
  e.target = dragTarget_;
  SendOnNode<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(PointerEventData& e) {
  // Order is up, click, then end of drag; the press state is cleared last because these steps
  // still read it.
  if (Node* ph = pressHit_.get()) {
    e.target = FindHandler<PointerUpHandler>(ph);
    SendToHandler<PointerUpHandler>(ph, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  }
  Node* hitNow = e.hit.get();
  Node* clickNow = FindHandler<PointerClickHandler>(hitNow);
  // clickTarget_ must be set, or a press and release over nothing would match as null against
  // null.
  if (!dragging_ && clickTarget_ && clickNow == clickTarget_.get()) {
    e.target = clickNow;
    SendOnNode<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (dragging_ && dragTarget_) {
    e.target = dragTarget_;
    SendOnNode<EndDragHandler>(dragTarget_.get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
  }
  button_ = -1;
  dragging_ = false;
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  pressHit_.reset();
}

void EventSystem::ProcessHover(PointerEventData& e) {
  Node* oldHit = hoverTarget_.get();
  Node* newHit = e.hit.get();
  // Moving onto another node is compared by handler below, separately for exit and enter, as the
  // two kinds may sit on different ancestors.
  if (oldHit == newHit) return;
  Node* oldExit = FindHandler<PointerExitHandler>(oldHit);
  Node* oldEnter = FindHandler<PointerEnterHandler>(oldHit);
  hoverTarget_ = newHit;
  // Moving between parts of one handler's sub-tree is neither an exit nor an enter.
  if (oldExit && oldExit != FindHandler<PointerExitHandler>(newHit)) {
    e.target = oldExit;
    SendOnNode<PointerExitHandler>(oldExit, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
  }
  Node* newEnter = FindHandler<PointerEnterHandler>(newHit);
  if (newEnter && newEnter != oldEnter) {
    e.target = newEnter;
    SendOnNode<PointerEnterHandler>(newEnter, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

}  // namespace eng
