/*
 * Works out a rectangle from the parent's rectangle, the anchors, pivot and size delta, and writes
 * the pivot's place into the node's local position. Sizes are computed on demand up the parent
 * chain, but positions are stored in the nodes, so world queries first run ApplyChain to bring
 * them up to date. Data also flows back: ApplyLayout folds a move made directly on the node into
 * anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace eng {

RectTransform* RectTransform::Of(const Node* node) {
  return node ? node->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  Node* p = node() ? node()->parent() : nullptr;
  // Recurses upwards through rect(). Under a parent without a RectTransform the anchors span
  // nothing, and the size is sizeDelta alone.
  if (auto* prt = Of(p)) return prt->rect();
  return {0, 0, 0, 0};
}

Rect RectTransform::rect() const {
  Rect pr = parentRect();
  // The result has the pivot at its origin: a parent 400 wide, anchors 0.25 to 0.75 and sizeDelta
  // 20 give width 220, and pivot 0.5 puts x at -110.
  Vec2 size{pr.w * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            pr.h * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The pivot's place in the parent's local space: the anchor reference point (the anchors' span
// sampled at the pivot) plus anchoredPosition.
Vec2 RectTransform::LocalPivotPosition() const {
  Rect pr = parentRect();
  Vec2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
           anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return Vec2{pr.x + pr.w * ref.x, pr.y + pr.h * ref.y} + anchoredPosition;
}

void RectTransform::Awake() {
  // Makes the first layout start from anchoredPosition instead of taking the node's present
  // position for an outside move.
  written_ = false;
  ApplyLayout();
}

void RectTransform::ApplyLayout() {
  Node* n = node();
  if (!n) return;
  Vec3 local = n->localPosition();
  // Compares with the last written value, so a parent's resize is not mistaken for a move. If 50
  // was written and the node is now at 60, anchoredPosition.x grows by 10.
  if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
    anchoredPosition += Vec2{local.x - lastWritten_.x, local.y - lastWritten_.y};
  Vec2 p = LocalPivotPosition();
  lastWritten_ = p;
  written_ = true;
  if (p.x != local.x || p.y != local.y) n->SetLocalPosition({p.x, p.y, local.z});
}

// Ancestors count too, because their positions are part of this node's world matrix.
void RectTransform::ApplyChain() const {
  std::vector<RectTransform*> chain;
  for (Node* n = node(); n; n = n->parent())
    if (auto* rt = Of(n)) chain.push_back(rt);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  ApplyLayout();  // fold in any outside move first so it is not applied twice
  anchoredPosition = p;
  ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 s) {
  sizeDelta = s;
  ApplyLayout();
}

// Solves rect() for sizeDelta: a width of 300 under a parent 400 wide with anchors 0 to 1 needs
// -100. Stretched anchors still follow later parent resizes.
void RectTransform::SetSize(Vec2 size) {
  Rect pr = parentRect();
  SetSizeDelta(
      {size.x - pr.w * (anchorMax.x - anchorMin.x), size.y - pr.h * (anchorMax.y - anchorMin.y)});
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  ApplyChain();
  Rect r = rect();
  const Mat4& m = node()->localToWorld();
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}),
          m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.y, 0})};
}

// An upright box around the corners, so a rotated rectangle gets a larger one.
Rect RectTransform::worldRect() const {
  auto c = worldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  ApplyChain();
  // Inverts the x-y part of the transform only: UI quads are flat, and a zero depth scale must
  // not make the whole rectangle unhittable.
  const float* m = node()->localToWorld().m;
  float det = m[0] * m[5] - m[4] * m[1];
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing: covers no point
  // Removes the translation, then applies the inverse 2x2 matrix: with scale 2 and translation
  // 100, world x 120 gives 2 * 20 / 4 = 10.
  float dx = world.x - m[12], dy = world.y - m[13];
  Vec2 local{(m[5] * dx - m[4] * dy) / det, (m[0] * dy - m[1] * dx) / det};
  Rect r = rect();
  // A rectangle with zero or negative size is not hit.
  return r.w > 0 && r.h > 0 && r.Contains(local);
}

ENG_REGISTER(RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace eng
