/*
 * Turns pointer drags into movement of a content rectangle inside a viewport and lets it coast
 * after release. Pointer positions and content bounds are brought into the viewport's local space;
 * drags, flings and direct positioning then go through MoveContent, which clamps the result. A
 * drag start records pointer and content, drag events place the content relative to that record,
 * and LateUpdate measures the speed it later coasts on. These paths end in NotifyIfMoved, which
 * calls the listeners only when the normalised position differs from the last one reported.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(node());
}

Vec2 ScrollRect::LocalPoint(Vec2 screen) const {
  RectTransform* v = viewRect();
  if (!v) return screen;
  return v->node()->InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  // worldCorners lays out the chain first, so a position set just before is already counted.
  // Corners 0 and 2 are opposite ones, which describe the box as long as the content is not
  // rotated against the viewport.
  auto corners = c->worldCorners();
  Vec3 a = v->node()->InverseTransformPoint(corners[0]);
  Vec3 b = v->node()->InverseTransformPoint(corners[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect c = ContentBounds(), v = ViewBounds();
  Vec2 p{0, 1};
  // A content 300 wide at x = -50 in a view 100 wide at x = 0 gives 50 / 200 = 0.25. The size test
  // keeps the divisor above zero.
  if (c.w > v.w) p.x = (v.x - c.x) / (c.w - v.w);
  if (c.h > v.h) p.y = (v.y - c.y) / (c.h - v.h);
  return p;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Rect c = ContentBounds(), v = ViewBounds();
  Vec2 offset;
  // The formula of normalizedPosition solved for the content's edge: in the same example 0.5 wants
  // the edge at -100, an offset of -50.
  if (horizontal && c.w > v.w) offset.x = (v.x - Clamp01(p.x) * (c.w - v.w)) - c.x;
  if (vertical && c.h > v.h) offset.y = (v.y - Clamp01(p.y) * (c.h - v.h)) - c.y;
  MoveContent(offset);
  NotifyIfMoved();
}

Vec2 ScrollRect::MoveContent(Vec2 offset) {
  RectTransform* c = content.get();
  if (!c) return {};
  Vec2 before = c->anchoredPosition;
  c->SetAnchoredPosition(before + offset);
  ClampContent();
  // Measured after the clamp, so LateUpdate can tell from a shortfall that an end was reached.
  return c->anchoredPosition - before;
}

// Keeps the content covering the viewport; a content smaller than the view sits at its top-left.
void ScrollRect::ClampContent() {
  RectTransform* ct = content.get();
  if (!ct) return;
  Rect c = ContentBounds(), v = ViewBounds();
  Vec2 fix;
  // With a view from 0 to 100, a 300 wide content at x = 10 moves by -10, and one at x = -250 ends
  // at 50 and moves by +50.
  if (c.w <= v.w)
    fix.x = v.x - c.x;
  else if (c.x > v.x)
    fix.x = v.x - c.x;
  else if (c.xMax() < v.xMax())
    fix.x = v.xMax() - c.xMax();
  if (c.h <= v.h)
    fix.y = v.yMax() - c.yMax();
  else if (c.y > v.y)
    fix.y = v.y - c.y;
  else if (c.yMax() < v.yMax())
    fix.y = v.yMax() - c.yMax();
  if (fix.x != 0 || fix.y != 0) ct->SetAnchoredPosition(ct->anchoredPosition + fix);
}

void ScrollRect::NotifyIfMoved() {
  Vec2 p = normalizedPosition();
  if (p == lastNotified_) return;
  // Stored before the calls, so a listener that scrolls again is compared with this position.
  lastNotified_ = p;
  OnScrolled(p);
  // A copy, because a listener may add another one and reallocate the vector.
  auto listeners = listeners_;
  for (auto& fn : listeners)
    fn(p);
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
  OnPress();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content || e.button != 0) return;
  dragging_ = true;
  velocity = {};
  // From the press, not from where the drag threshold was crossed: the content stays under the
  // finger.
  dragStartPointer_ = LocalPoint(e.pressPosition);
  // Seeding lastContent_ too keeps the first speed sample from counting movement made before the
  // drag.
  dragStartContent_ = lastContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vec2 d = LocalPoint(e.position) - dragStartPointer_;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Worked out from the drag's start rather than step by step, so a pointer that overshot an end
  // by 50 must come back those 50 before the content follows.
  Vec2 target = dragStartContent_ + d;
  MoveContent(target - content->anchoredPosition);
  NotifyIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = world().unscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // The fling speed follows the recent drag speed, smoothed over a few frames.
    Vec2 now = c->anchoredPosition;
    Vec2 v = (now - lastContent_) / dt;
    // At dt = 0.02 a fifth of the new sample is blended in; from 0.1 up it replaces the old speed.
    // Holding the pointer still drains the speed, so a late release does not fling.
    velocity = Lerp(velocity, v, std::min(1.0f, dt * 10));
    lastContent_ = now;
  } else if (inertia && (velocity.x != 0 || velocity.y != 0)) {
    Vec2 want = velocity * dt;
    Vec2 moved = MoveContent(want);
    // Hitting an end stops that axis.
    if (std::fabs(moved.x - want.x) > 1e-3f) velocity.x = 0;
    if (std::fabs(moved.y - want.y) > 1e-3f) velocity.y = 0;
    // Raising to the power dt makes the decay independent of the frame rate.
    velocity *= std::pow(decelerationRate, dt);
    if (velocity.Length() < 1) velocity = {};
  } else {
    // At rest the clamp still runs, so a content or viewport that changed size is put right.
    velocity = {};
    ClampContent();
  }
  NotifyIfMoved();
}

ENG_REGISTER(ScrollRect) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace eng
