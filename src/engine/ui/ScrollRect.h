// A scroll view: dragging inside the viewport moves the content, a fling keeps moving with
// decaying speed, and the content stays clamped to cover the viewport. Velocities and positions
// are in the viewport's local units (canvas units). A press inside the view stops a fling.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this node's rectangle
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // The share of speed left after one second of coasting.
  float decelerationRate = 0.135f;
  Vec2 velocity;

  // 0 at the left / bottom end, 1 at the right / top end; a content no larger than the viewport
  // reads 0 horizontally and 1 vertically (it sits at the top-left).
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }
  // Called with the normalised position whenever the content moved.
  void AddListener(std::function<void(Vec2)> fn) { listeners_.push_back(std::move(fn)); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 protected:
  void LateUpdate() override;
  // A press came down inside the view: stops the content by default.
  virtual void OnPress() { StopMovement(); }
  virtual void OnScrolled(Vec2 /*normalized*/) {}

  RectTransform* viewRect() const;
  // Content and viewport bounds in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // Moves the content by a local offset, clamped; returns the offset actually applied.
  Vec2 MoveContent(Vec2 offset);
  void ClampContent();
  void NotifyIfMoved();

 private:
  Vec2 LocalPoint(Vec2 screen) const;
  std::vector<std::function<void(Vec2)>> listeners_;
  bool dragging_ = false;
  Vec2 dragStartPointer_, dragStartContent_, lastContent_;
  Vec2 lastNotified_{-1, -1};
};

}  // namespace eng
