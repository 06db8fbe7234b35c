/*
 * Draws the world through its cameras, then the UI over it, into a screen target that can be
 * copied to the window or read back. OnRender orders the cameras by depth and either draws
 * everything through DrawScreen or, on demand, draws just the cameras with their own targets and
 * marks the screen stale, which Screenshot later makes good. Each camera pass walks the node tree
 * again and sorts what it finds. World and UI drawing share one batch, so a pass must end before
 * the next begins.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// A renderable with its sort keys, read once during the walk. The pointer is not owned, so
// renderables must stay alive while a list of entries is in use.
struct Entry {
  Renderable* r;
  int layer, order, index;
};

// Visits a node before its children. The list size at insertion becomes the index, which is the
// hierarchy order used to break ties. An inactive node cuts off its whole subtree.
void Walk(Node* n, std::vector<Entry>& out) {
  if (!n->activeInHierarchy()) return;
  for (auto& c : n->components())
    if (auto* r = dynamic_cast<Renderable*>(c.get()); r && r->visible())
      out.push_back({r, r->sortingLayerIndex(), r->orderInLayer, static_cast<int>(out.size())});
  for (int i = 0; i < n->childCount(); ++i)
    Walk(n->child(i), out);
}

// Fills the list for the constructor; later changes come through AddCamera and RemoveCamera.
void CollectCameras(Node* n, std::vector<Camera*>& out) {
  if (!n->activeInHierarchy()) return;
  for (auto* c : n->GetComponents<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  for (int i = 0; i < n->childCount(); ++i)
    CollectCameras(n->child(i), out);
}

// Sibling indices from the top of the scene down to the node.
std::vector<int> HierarchyPath(const Node* n) {
  std::vector<int> path;
  for (; n; n = n->parent())
    path.push_back(n->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<Entry> SortedEntries(const World& world) {
  std::vector<Entry> out;
  for (Node* n : world.TopLevelNodes())
    Walk(n, out);
  // Layer outranks order: an entry in layer 0 with order 5 is drawn before one in layer 1 with
  // order -3.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  return out;
}

// Flips y for drawing into targets, whose memory holds the top row first.
Mat4 FlipY(const Mat4& m) {
  Mat4 f;
  // Element 5 scales y, so multiplying from the left negates y after projection.
  f.m[5] = -1;
  return f * m;
}

}  // namespace

Renderer::Renderer(World& world, int screenWidth, int screenHeight)
    : world_(world),
      screenWidth_(std::max(1, screenWidth)),
      screenHeight_(std::max(1, screenHeight)) {
  world_.AddSystem(this);
  // The function captures this, so the destructor has to clear it before the renderer goes away.
  world_.drawOrderOf = [this](const Node* n) { return DrawOrderOf(n); };
  for (Node* n : world_.TopLevelNodes())
    CollectCameras(n, cameras_);
}

Renderer::~Renderer() {
  world_.RemoveSystem(this);
  world_.drawOrderOf = nullptr;
}

// A camera already listed is not added twice, or it would be drawn twice in a frame.
void Renderer::AddCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
    cameras_.push_back(camera);
}

// The list holds plain pointers, so a camera must be removed before it is destroyed.
void Renderer::RemoveCamera(Camera* camera) {
  std::erase(cameras_, camera);
}

std::vector<Camera*> Renderer::cameras() const {
  std::vector<std::pair<std::vector<int>, Camera*>> keyed;
  for (Camera* c : cameras_)
    keyed.emplace_back(HierarchyPath(c->node()), c);
  // Paths compare element by element, and a prefix comes first: {0, 2} precedes {0, 2, 1}, and
  // both precede {1}. A parent's camera thus comes before its children's.
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Camera*> out;
  for (auto& k : keyed)
    out.push_back(k.second);
  return out;
}

Camera* Renderer::mainCamera() const {
  if (cameras_.empty()) return nullptr;
  // A lone camera is the main one whatever its isMain says, which also saves the sort.
  if (cameras_.size() == 1) return cameras_.front();
  auto all = cameras();
  for (Camera* c : all)
    if (c->isMain) return c;
  return all.front();
}

void Renderer::SetScreenSize(int width, int height) {
  width = std::max(1, width), height = std::max(1, height);
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width, screenHeight_ = height;
  // Drops the old target, and screen() makes the new one at its next call. Pointers returned by
  // screen() earlier are dead after this.
  screen_.reset();
}

RenderTarget* Renderer::screen() {
  if (!screen_) {
    screen_ = std::make_unique<RenderTarget>(screenWidth_, screenHeight_, true);
    screen_->Clear(clearColor);
  }
  return screen_.get();
}

Image Renderer::Screenshot() {
  if (screenStale_ && Graphics::Ready()) DrawScreen(SortedCameras());
  return screen()->ReadPixels();
}

void Renderer::SetScreenOnDemand(bool onDemand) {
  screenOnDemand_ = onDemand;
}

std::vector<Camera*> Renderer::SortedCameras() const {
  std::vector<Camera*> cameras = this->cameras();
  // The stable sort keeps cameras of equal depth in hierarchy order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Renderer::OnRender() {
  frameDrawCalls_ = 0;
  // Without a graphics context (tools, GL-free tests) there is nothing to draw into; the
  // renderer still lists the cameras and answers for the screen's size.
  if (!Graphics::Ready()) return;
  std::vector<Camera*> cameras = SortedCameras();
  if (!screenOnDemand_) {
    DrawScreen(cameras);
    return;
  }
  // Cameras that draw into their own targets feed the game (photos), so they still draw.
  for (Camera* c : cameras)
    if (c->targetTexture) RenderCamera(*c, c->targetTexture.get());
  screenStale_ = true;
  // Drops commands added directly during this undrawn frame, so they can't pile up. Painters run
  // again when the screen is drawn.
  ui_.Clear();
}

// After an on-demand frame, cameras with their own targets have already drawn in OnRender, so a
// stale screen skips them here. Their draw calls are still in frameDrawCalls_, so the published
// total includes them.
void Renderer::DrawScreen(const std::vector<Camera*>& cameras) {
  RenderTarget* target = screen();
  // The screen starts from the clear colour unless its first camera clears it anyway.
  auto first =
      std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
  if (first == cameras.end() || !(*first)->clearBackground) target->Clear(clearColor);
  for (Camera* c : cameras)
    if (!screenStale_ || !c->targetTexture)
      RenderCamera(*c, c->targetTexture ? c->targetTexture.get() : target);
  DrawUI(*target);
  lastDrawCalls_ = frameDrawCalls_;
  screenStale_ = false;
}

void Renderer::RenderCamera(Camera& camera, RenderTarget* target) {
  if (!target) target = screen();
  {
    // The inner block ends the batch while the target is still bound, then restores the previous
    // target before the post-render step runs.
    ScopedTarget scope(target);
    if (camera.clearBackground) target->Clear(camera.backgroundColor);
    // The camera sees the target's aspect unless it fixes its own.
    batch_.Begin(FlipY(camera.ViewProjection()), target->width(), target->height());
    batch_.ResetDrawCalls();
    for (const Entry& e : SortedEntries(world_))
      e.r->Draw(batch_, camera);
    batch_.End();
    frameDrawCalls_ += batch_.drawCalls();
  }
  camera.RunPostRender(*target);
}

void Renderer::DrawUI(RenderTarget& target) {
  // Loops over a copy, so a painter may add or remove painters while it runs; the change takes
  // effect at the next UI pass.
  for (auto& [id, painter] : std::vector(painters_))
    if (painter) painter(ui_);
  if (ui_.empty()) return;
  ScopedTarget scope(&target);
  float w = float(target.width()), h = float(target.height());
  // UI space has y up from the bottom; target memory has the top row first.
  batch_.Begin(Mat4::Ortho(0, w, h, 0), target.width(), target.height());
  batch_.ResetDrawCalls();
  const Material* fallback = Material::DefaultUI().get();
  for (auto& c : ui_.commands()) {
    std::optional<Rect> clip;
    // Turns the clip rectangle from y up to y down. With h = 960, a clip at y = 100 and 50 high
    // has its top at 150, so it starts at 960 - 150 = 810.
    if (c.clip) clip = Rect{c.clip->x, h - c.clip->yMax(), c.clip->w, c.clip->h};
    const Texture* tex = c.texture ? c.texture.get() : Texture::White().get();
    batch_.DrawMesh(ui_.vertices().data() + c.firstVertex, c.vertexCount,
                    ui_.indices().data() + c.firstIndex, c.indexCount, tex,
                    c.material ? c.material.get() : fallback, clip);
  }
  batch_.End();
  frameDrawCalls_ += batch_.drawCalls();
  ui_.Clear();
}

void Renderer::PresentToWindow(int windowWidth, int windowHeight, const Rect& vp) {
  if (!Graphics::Ready()) return;
  RenderTarget::Unbind();
  glViewport(0, 0, windowWidth, windowHeight);
  // Scissor and colour mask limit glClear too, and the letter box needs the whole window cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(1, 1, 1, 1);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The window's framebuffer has its bottom row first: window pixels (top-left origin) map with
  // the usual y-down projection, and the screen texture's top row (v = 0) goes at the top.
  static QuadBatch blit;
  blit.Begin(Mat4::Ortho(0, float(windowWidth), float(windowHeight), 0), windowWidth, windowHeight);
  Vertex v[4] = {{{vp.x, vp.yMax()}, {0, 1}, {255, 255, 255, 255}},
                 {{vp.xMax(), vp.yMax()}, {1, 1}, {255, 255, 255, 255}},
                 {{vp.xMax(), vp.y}, {1, 0}, {255, 255, 255, 255}},
                 {{vp.x, vp.y}, {0, 0}, {255, 255, 255, 255}}};
  // Opaque copy: the screen's alpha must not let the black letter box show through.
  static auto opaque = [] {
    auto m = Material::DefaultSprite()->Clone();
    m->SetInt("_ColorMask", 14);
    return m;
  }();
  blit.DrawQuads(v, 1, screen()->texture().get(), opaque.get());
  blit.End();
}

// Ids count up from 1 and are not reused, so removing an id twice does no harm.
int Renderer::AddUIPainter(UIPainter painter) {
  painters_.emplace_back(nextPainter_, std::move(painter));
  return nextPainter_++;
}

void Renderer::RemoveUIPainter(int id) {
  std::erase_if(painters_, [id](auto& p) { return p.first == id; });
}

std::vector<Renderable*> Renderer::CollectSorted() const {
  std::vector<Renderable*> out;
  for (const Entry& e : SortedEntries(world_))
    out.push_back(e.r);
  return out;
}

// Walks and sorts the whole world on each call, so calling it for many nodes is costly. The result
// is a place in the full list: with sprites on nodes A, B and A in that order, A gives 0 and B
// gives 1.
double Renderer::DrawOrderOf(const Node* node) const {
  if (!node) return -1;
  auto sorted = SortedEntries(world_);
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i].r->node() == node) return static_cast<double>(i);
  return -1;
}

}  // namespace eng
