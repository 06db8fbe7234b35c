// The layout of a UI node: anchors (fractions of the parent's rectangle), a pivot (a fraction of
// its own rectangle), the pivot's offset from the anchors (anchoredPosition) and the size beyond
// the anchors' span (sizeDelta), all in canvas units. The rectangle drives the node's local
// position; the node's rotation and scale stay free (tweens scale pop-ups through them).
//
// Moving the node directly (a position tween, SetPosition) is folded back into anchoredPosition at
// the next layout, so both ways of moving a UI node agree.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The node's RectTransform, or nullptr.
  static RectTransform* Of(const Node* node);

  // The rectangle in the node's local space (the pivot at the origin), canvas units.
  Rect rect() const;
  Vec2 size() const { return {rect().w, rect().h}; }
  // The parent's rectangle in the parent's local space; a root rectangle (no RectTransform
  // above) has no parent rectangle and uses sizeDelta alone.
  Rect parentRect() const;
  // Corners in world space (screen pixels for a screen-space canvas): bottom-left,
  // top-left, top-right, bottom-right. Lays out the chain above first so the answer is current.
  std::array<Vec3, 4> worldCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect worldRect() const;
  // Whether a world point (z ignored) lies inside the rectangle, rotation and scale included.
  bool ContainsWorldPoint(Vec2 world) const;

  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s);
  // Sets the size along both axes whatever the anchors are (sizeDelta absorbs the anchor span).
  void SetSize(Vec2 size);

  // Writes the local position from the layout (after folding in an outside move). Layout passes
  // call it top-down; worldCorners calls it up the chain.
  void ApplyLayout();
  // ApplyLayout on this node's chain from the topmost RectTransform down.
  void ApplyChain() const;

 protected:
  void Awake() override;

 private:
  Vec2 LocalPivotPosition() const;
  Vec2 lastWritten_{};
  bool written_ = false;
};

}  // namespace eng
