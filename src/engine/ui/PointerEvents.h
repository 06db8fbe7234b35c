// Pointer events: press, release, click, drag begin / drag / drag end and enter / exit, sent to
// the top-most UI graphic under the pointer that takes hits, else to the world node that
// World::pointerRaycast finds at the pointer's world point (through the main camera). Each event
// bubbles from the hit node to the nearest ancestor with a component that handles it, and reaches
// every enabled handler of that kind on that node.
//
// A click is a press and a release on the same handler without a drag in between; a drag starts
// once the pointer has moved kDragThreshold screen points from the press.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/World.h"

namespace eng {

class Graphic;
class Input;
class Node;

struct PointerEventData {
  int button = 0;       // Input::kPrimary or Input::kSecondary
  Vec2 position;        // screen points, origin bottom-left
  Vec2 delta;           // since the last frame
  Vec2 pressPosition;   // where the button went down
  Vec3 worldPosition;   // position through the main camera
  Ref<Node> target;     // the node whose handler receives this event
  Ref<Node> hit;        // what the pointer is over now (UI graphic or world node)
  Ref<Node> pressed;    // the node that received the press
  bool overUI = false;  // hit is a UI graphic
  bool dragging = false;
};

// The primary pointer as every reader sees it in one frame, worked out once, at the first ask.
struct PointerFrame {
  bool pressed = false;   // went down this frame
  bool held = false;      // is down
  bool released = false;  // came up this frame
  Vec2 screen;            // screen points, origin bottom-left
  Vec3 world;             // the screen point through the main camera, z 0 (origin without one)
  // Over a UI graphic that takes hits, and none of the hits counts as the game area.
  bool overUI = false;
  // A panel of the game holds the pointer (EventSystem::SetGate): whatever works on the game area
  // takes no input. It follows the gate at once, also within the frame the gate moves.
  bool gated = false;
  // The press under way (from its frame to its release) went to an interface control that handles
  // it (a button, a toggle, a drag handler): it belongs to that control, not to the game area.
  bool takenByUI = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

// The system that turns the pointer state of each frame into events. Make it after Input (it
// joins the world's systems when made): it reads the frame's state in the same input phase.
class EventSystem : public WorldSystem {
 public:
  static constexpr float kDragThreshold = 10;  // screen points

  EventSystem(World& world, Input& input);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Every UI graphic under a screen point that takes hits, top-most first.
  std::vector<Graphic*> RaycastAllUI(Vec2 screenPoint) const;
  // The pointer of the current frame.
  const PointerFrame& pointer() const;
  // Whether the pointer is over the interface: pointer().overUI.
  bool IsPointerOverUI() const { return pointer().overUI; }
  // The input gate: closed while a panel (a settings screen over the game) holds the pointer, so
  // the game area ignores it; interface events keep flowing, the panel's buttons work. It stays
  // as set until set again, across scene reloads too.
  void SetGate(bool closed);
  bool gated() const { return gated_; }
  // The node the pointer is over: the top-most UI hit, else the world raycast, else nullptr.
  Node* Raycast(Vec2 screenPoint, bool* overUI = nullptr) const;

  // The node that takes the press now (for tests and debugging), and whether a drag runs.
  Node* pressedNode() const { return pressTarget_.get(); }
  bool dragging() const { return dragging_; }

  void OnInput() override;

 private:
  void ProcessPress(PointerEventData& e);
  void ProcessMove(PointerEventData& e);
  void ProcessRelease(PointerEventData& e);
  void ProcessHover(PointerEventData& e);
  PointerEventData MakeEvent(Vec2 position, Node* hit, bool overUI) const;
  // Whether the top-most UI hit at the point is, or lies in, a control that handles presses.
  bool TakenByUI(Vec2 screenPoint) const;

  World& world_;
  Input& input_;
  mutable PointerFrame frame_;
  mutable int64_t frameOf_ = -1;         // the world frame frame_ was worked out in
  mutable bool pressTakenByUI_ = false;  // the current press began on a UI control
  mutable bool pressJudged_ = false;     // ... as judged at judgedAt_, where it began
  mutable Vec2 judgedAt_;
  int button_ = -1;        // the button of the current press, -1 when none
  Ref<Node> pressTarget_;  // receiver of down/up
  Ref<Node> clickTarget_;  // receiver of the click, as found at the press
  Ref<Node> dragTarget_;   // receiver of the drag events
  Ref<Node> pressHit_;
  Ref<Node> hoverTarget_;  // receiver of enter/exit
  Vec2 pressPosition_;
  bool dragging_ = false;
  bool gated_ = false;
};

// The nearest node from n upwards with an enabled component of handler kind H.
template <class H>
Node* FindHandler(Node* n);
// Calls fn on every enabled H of node n itself.
template <class H, class Fn>
void SendOnNode(Node* n, Fn&& fn);
// Calls fn on every enabled H of the nearest handling node; returns that node.
template <class H, class Fn>
Node* SendToHandler(Node* n, Fn&& fn);

}  // namespace eng

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace eng {

template <class H>
Node* FindHandler(Node* n) {
  for (; n; n = n->parent())
    for (auto& c : n->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return n;
  return nullptr;
}

template <class H, class Fn>
void SendOnNode(Node* n, Fn&& fn) {
  if (!n) return;
  // A handler may add or remove components; hold handles and walk a copy.
  std::vector<Ref<Component>> list;
  for (auto& c : n->components())
    if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}

template <class H, class Fn>
Node* SendToHandler(Node* n, Fn&& fn) {
  Node* target = FindHandler<H>(n);
  SendOnNode<H>(target, std::forward<Fn>(fn));
  return target;
}

}  // namespace eng
