/*
 * Builds tweens from a getter, a setter, an end value and a duration. The anchored-position tweens
 * share NodeBound, which ties them to the rectangle and keys them by its node; the fades and the
 * fill go through Float with their own target. Each function returns an empty handle for a null
 * target.
 */
#include "engine/ui/UITween.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::tw {

namespace {

// Anchored-position tweens move the node, so they answer to tw::Kill(node) like Move does, and
// they die with the rectangle.
template <class V, class Get, class Set>
TweenHandle NodeBound(RectTransform* rect, Get get, Set set, V to, double duration) {
  TweenHandle h = rect->world().tweens().To<V>(std::move(get), std::move(set), to, duration);
  h.SetTarget(rect).SetTargetKey(rect->node());
  return h;
}

}  // namespace

TweenHandle AnchorPos(RectTransform* r, Vec2 to, double d) {
  if (!r) return {};
  return NodeBound<Vec2>(
      r,
      [r] {
        // Folds a direct move of the node into anchoredPosition before it is read, so the tween
        // starts from where the node really is.
        r->ApplyLayout();
        return r->anchoredPosition;
      },
      [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, d);
}

TweenHandle AnchorPosX(RectTransform* r, float to, double d) {
  if (!r) return {};
  return NodeBound<float>(
      r,
      [r] {
        r->ApplyLayout();
        return r->anchoredPosition.x;
      },
      [r](float v) {
        // Reads y afresh on each step, so an AnchorPosY tween can run on the same rectangle
        // without either undoing the other.
        r->SetAnchoredPosition({v, r->anchoredPosition.y});
      },
      to, d);
}

TweenHandle AnchorPosY(RectTransform* r, float to, double d) {
  if (!r) return {};
  return NodeBound<float>(
      r,
      [r] {
        r->ApplyLayout();
        return r->anchoredPosition.y;
      },
      [r](float v) {
        r->SetAnchoredPosition({r->anchoredPosition.x, v});
      },
      to, d);
}

TweenHandle Fade(Graphic* g, float to, double d) {
  if (!g) return {};
  // Only the alpha channel is read and written, so colour changes made during the fade are kept.
  return Float(
      g->world(), g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, d);
}

TweenHandle Fade(CanvasGroup* c, float to, double d) {
  if (!c) return {};
  return Float(
      c->world(), c, [c] { return c->alpha; }, [c](float v) { c->alpha = v; }, to, d);
}

TweenHandle Fill(UIImage* i, float to, double d) {
  if (!i) return {};
  return Float(
      i->world(), i, [i] { return i->fillAmount; }, [i](float v) { i->SetFillAmount(v); }, to, d);
}

}  // namespace eng::tw
