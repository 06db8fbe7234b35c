/*
 * Turns trees of UI nodes into an ordered list of hits or draw calls. Painting and hit-testing
 * share one depth-first walk from each root canvas: it fits the canvas to the screen, lays out
 * each rectangle, and carries alpha, hit blocking and clip downwards by value, so siblings never
 * see each other's state. Both passes therefore work on layout refreshed in that same walk. Hits
 * are gathered in drawing order and then reversed, so what is painted last is hit first. StateAt
 * combines groups for a single node by climbing towards the root instead.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

Vec2 gDefaultScreen{540, 960};

// What the enclosing groups and masks say at a point of the walk.
struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  std::optional<Rect> clip;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  // Rectangles that do not meet give zero size, not a negative one: x spans 0 to 100 and 150 to
  // 200 yield x0 = 150, x1 = 100, width 0. An empty optional differs: it means no clipping.
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

WalkState Enter(const Node* n, WalkState s) {
  for (auto* g : n->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // The clip survives the reset: a group can leave its parents' fading and blocking behind, but
    // not an enclosing mask.
    if (g->ignoreParentGroups) s = WalkState{1, true, true, s.clip};
    s.alpha *= Clamp01(g->alpha);
    s.blocks = s.blocks && g->blocksRaycasts;
    s.interactable = s.interactable && g->interactable;
  }
  return s;
}

// Depth-first over the active sub-tree in drawing order. visit(graphic, state, isMaskGraphic)
// sees each enabled graphic with the state of its own node; children of a mask see its clip.
template <class Visit>
void Walk(Node* n, WalkState s, Visit& visit) {
  if (!n->activeInHierarchy()) return;
  if (auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    canvas->ApplyScale();
  if (auto* rt = RectTransform::Of(n)) rt->ApplyLayout();
  s = Enter(n, s);
  auto* mask = n->GetComponent<Mask>();
  bool masking = mask && mask->enabled();
  for (auto& c : n->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
      visit(g, s, masking);
  // Narrowed only after this node's own graphics were visited, so a mask's picture is cut by outer
  // masks but not by its own rectangle.
  if (masking) s.clip = Intersect(s.clip, mask->ClipRect());
  for (int i = 0; i < n->childCount(); ++i)
    Walk(n->child(i), s, visit);
}

void CollectCanvases(Node* n, std::vector<Canvas*>& out) {
  if (!n->activeInHierarchy()) return;
  // isRootCanvas counts disabled ancestors too, so below a disabled root canvas the search goes
  // on, but nested canvases fail the test and stay hidden.
  if (auto* c = n->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
    out.push_back(c);
    return;  // nested canvases are drawn as part of this one
  }
  for (int i = 0; i < n->childCount(); ++i)
    CollectCanvases(n->child(i), out);
}

}  // namespace

// ---- Canvas -----------------------------------------------------------------------------------

void Canvas::SetDefaultScreenSize(Vec2 size) {
  gDefaultScreen = size;
}

Vec2 Canvas::screenSize() const {
  if (auto* r = world().system<Renderer>())
    return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
  return gDefaultScreen;
}

float Canvas::scaleFactor() const {
  Vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  // Interpolating the logarithms keeps a half-way match symmetric between wide and tall screens.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // With a 1080 x 1920 reference on a 1080 x 960 screen, lw = 0 and lh = -1: match 1 gives 0.5,
  // match 0.5 gives about 0.71.
  return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
  for (Node* p = node()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() {
  if (!RectTransform::Of(node())) node()->AddComponent<RectTransform>();
  ApplyScale();
}

// Runs again on each walk as well as on waking and enabling, so a resized screen is picked up at
// the next paint or raycast.
void Canvas::ApplyScale() {
  if (!isRootCanvas()) return;
  auto* rt = RectTransform::Of(node());
  if (!rt) return;
  Vec2 screen = screenSize();
  float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  // In canvas units, so size times scale fills the screen: 540 x 960 at factor 0.5 becomes 1080 x
  // 1920.
  rt->sizeDelta = screen / s;
  rt->anchoredPosition = screen / 2;
  Vec3 scale{s, s, 1};
  if (!(node()->localScale() == scale)) node()->SetLocalScale(scale);
  rt->ApplyLayout();
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  std::vector<Canvas*> out;
  for (Node* n : world.TopLevelNodes())
    CollectCanvases(n, out);
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Graphic*> Canvas::RaycastAll(World& world, Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  // Alpha and the mask flag play no part here: a fully faded graphic, or a mask graphic that is
  // not shown, still takes hits.
  auto visit = [&](Graphic* g, const WalkState& s, bool) {
    if (!g->raycastTarget || !s.blocks) return;
    if (s.clip && !s.clip->Contains(screenPoint)) return;
    if (g->HitTest(screenPoint)) hits.push_back(g);
  };
  for (Canvas* c : RootCanvases(world))
    Walk(c->node(), WalkState{}, visit);
  std::reverse(hits.begin(), hits.end());  // drawn last = top-most
  return hits;
}

void Canvas::PaintAll(World& world, UIDrawList& list) {
  auto visit = [&](Graphic* g, const WalkState& s, bool isMask) {
    if (isMask) {
      auto* m = g->node()->GetComponent<Mask>();
      if (m && !m->showMaskGraphic) return;
    }
    if (s.alpha <= 0) return;
    if (s.clip && (s.clip->w <= 0 || s.clip->h <= 0)) return;  // clipped away entirely
    list.SetClip(s.clip);
    g->Paint(list, s.alpha);
  };
  for (Canvas* c : RootCanvases(world))
    Walk(c->node(), WalkState{}, visit);
  // Later drawing into the same list must not inherit the last graphic's clip.
  list.SetClip(std::nullopt);
}

int Canvas::Install(Renderer& renderer) {
  World* world = &renderer.world();
  // The painter holds a bare pointer, so the world has to outlive it.
  return renderer.AddUIPainter([world](UIDrawList& list) { PaintAll(*world, list); });
}

// ---- CanvasGroup ------------------------------------------------------------------------------

CanvasGroup::State CanvasGroup::StateAt(const Node* node) {
  State s;
  for (const Node* n = node; n; n = n->parent()) {
    bool stop = false;
    for (auto* g : n->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= Clamp01(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Noted rather than acted on at once, so the other groups on this node still count before
      // the climb ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

// ---- Mask -------------------------------------------------------------------------------------

Rect Mask::ClipRect() const {
  auto* rt = RectTransform::Of(node());
  return rt ? rt->worldRect() : Rect{};
}

// ---- registration -----------------------------------------------------------------------------

ENG_REGISTER(Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

ENG_REGISTER(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

ENG_REGISTER(Mask) {
  t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace eng
