#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstring>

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
  screenRedrawn_ = false;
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
  ui_.Clear();
}

void Renderer::DrawScreen(const std::vector<Camera*>& cameras) {
  const bool fresh = !screen_;
  RenderTarget* target = screen();
  RecordPasses(cameras);
  for (auto& [id, painter] : std::vector(painters_))
    if (painter) painter(ui_);
  BuildFrame(frame_);
  Change change;
  // Anything else that drew into the screen since (a camera rendered by hand) changed its version.
  if (skipUnchanged_ && !fresh && !shown_.header.empty() &&
      target->texture()->version() == shownVersion_)
    change = Compare(frame_, shown_);
  std::swap(frame_, shown_);
  screenStale_ = false;
  screenRedrawn_ = change.any;
  if (!change.any) {
    ui_.Clear();
    return;
  }
  Rasterise(*target, FindStart(), change.within);
  shownVersion_ = target->texture()->version();
  ++screenDraws_;
  lastDrawCalls_ = frameDrawCalls_;
}

void Renderer::RecordPasses(const std::vector<Camera*>& cameras) {
  passCount_ = 0;
  std::vector<Entry> entries;
  bool sorted = false;
  for (Camera* c : cameras) {
    if (c->targetTexture) {
      // Cameras that draw into their own targets feed the game (photos): they draw now, and the
      // frames that show their targets see the targets' new versions.
      if (!screenStale_) RenderCamera(*c, c->targetTexture.get());
      continue;
    }
    if (!sorted) entries = SortedEntries(world_), sorted = true;
    if (passes_.size() <= passCount_) passes_.emplace_back();
    Pass& p = passes_[passCount_++];
    p.camera = c;
    p.projection = FlipY(c->ViewProjection());
    p.clear = c->clearBackground;
    p.background = c->backgroundColor;
    p.draws.Clear();
    batch_.Record(&p.draws);
    for (const Entry& e : entries)
      e.r->Draw(batch_, *c);
    batch_.Record(nullptr);
  }
}

namespace {

// Vertices and projections are compared byte for byte: they must hold no padding.
static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Pixel));
static_assert(sizeof(Mat4) == 16 * sizeof(float));

void AddBytes(std::vector<uint64_t>& key, const void* data, size_t bytes) {
  const size_t at = key.size();
  key.resize(at + (bytes + 7) / 8, 0);
  if (bytes) std::memcpy(key.data() + at, data, bytes);
}

template <class T>
void AddValue(std::vector<uint64_t>& key, const T& value) {
  AddBytes(key, &value, sizeof value);
}

void AddColor(std::vector<uint64_t>& key, const Color& c) {
  AddValue(key, std::array<float, 4>{c.r, c.g, c.b, c.a});
}

void AddTexture(std::vector<uint64_t>& key, const Texture* t) {
  key.push_back(reinterpret_cast<uintptr_t>(t));
  key.push_back(t ? t->version() : 0);
}

// The state a draw depends on besides its vertices: texture, material and the textures the
// material samples, each at its version, and the clip.
void AddDrawState(std::vector<uint64_t>& key, const Texture* texture, const Material* material,
                  const std::optional<Rect>& clip) {
  AddTexture(key, texture);
  key.push_back(reinterpret_cast<uintptr_t>(material));
  if (material) {
    key.push_back(material->version());
    material->VisitTextures([&key](const Texture& t) { AddTexture(key, &t); });
  }
  key.push_back(clip ? 1 : 0);
  if (clip) AddValue(key, std::array<float, 4>{clip->x, clip->y, clip->w, clip->h});
}

bool IsStockMaterial(const Material* m) {
  return !m || m == Material::DefaultSprite().get() || m == Material::DefaultUI().get();
}

bool ReadsStencil(const Material* m) {
  return m && m->GetInt("_StencilComp", 8) != 8;
}

// Whether the draw's first quad covers the whole target with opaque pixels: one axis-aligned
// rectangle past every edge of clip space, opaque vertex colours, an opaque texture and a stock
// material (which blends a pixel of alpha 1 over anything as itself), no clip.
bool CoversTarget(const Vertex* v, int vertexCount, const uint16_t* indices, int indexCount,
                  const Texture* texture, const Material* material, const std::optional<Rect>& clip,
                  const Mat4& projection) {
  if (clip || !IsStockMaterial(material) || vertexCount < 4) return false;
  if (indexCount > 0) {
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (indexCount < 6 || !std::equal(kQuad, kQuad + 6, indices)) return false;
  }
  float x0 = 2, x1 = -2, y0 = 2, y1 = -2;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) {
    if (v[i].color.a != 255) return false;
    Vec3 c = projection.MultiplyPoint({v[i].pos.x, v[i].pos.y, 0});
    p[i] = {c.x, c.y};
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  if (x0 > -1 || x1 < 1 || y0 > -1 || y1 < 1) return false;
  // Axis-aligned: each corner of the bounding box is one of the vertices.
  for (float x : {x0, x1})
    for (float y : {y0, y1})
      if (std::none_of(p, p + 4, [&](Vec2 q) { return q.x == x && q.y == y; })) return false;
  const Texture* t = texture ? texture : Texture::White().get();
  return t->opaque();
}

// The target pixels (top row first) a draw's vertices can touch, a pixel more on each side for
// smooth sampling; empty when they lie off the target.
Rect PixelBounds(const Vertex* v, int count, const Mat4& projection, float w, float h) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < count; ++i) {
    Vec3 c = projection.MultiplyPoint({v[i].pos.x, v[i].pos.y, 0});
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  if (count <= 0) return {};
  const float left = std::max(0.0f, std::floor((x0 + 1) / 2 * w) - 1);
  const float top = std::max(0.0f, std::floor((y0 + 1) / 2 * h) - 1);
  const float right = std::min(w, std::ceil((x1 + 1) / 2 * w) + 1);
  const float bottom = std::min(h, std::ceil((y1 + 1) / 2 * h) + 1);
  if (!(right > left && bottom > top)) return {};
  return {left, top, right - left, bottom - top};
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

}  // namespace

void Renderer::BuildFrame(FrameRecord& frame) const {
  const float w = float(screenWidth_), h = float(screenHeight_);
  std::vector<uint64_t>& head = frame.header;
  std::vector<uint64_t>& keys = frame.keys;
  head.clear(), keys.clear(), frame.pieces.clear();
  head.push_back(uint64_t(screenWidth_) << 32 | uint64_t(screenHeight_));
  head.push_back(reinterpret_cast<uintptr_t>(Graphics::context()));
  head.push_back(QuadBatch::SeveralTexturesPerDraw() ? 1 : 0);
  AddColor(head, clearColor);
  // Each piece: its state, its vertices and its indices (relative to its vertices), so that a
  // piece keeps its key when the pieces before it change.
  auto piece = [&](const Texture* t, const Material* m, const std::optional<Rect>& clip,
                   const Vertex* v, int vertexCount, const uint16_t* idx, int indexCount,
                   const Mat4& projection) {
    FrameRecord::Piece p;
    p.begin = keys.size();
    AddDrawState(keys, t, m, clip);
    keys.push_back(uint64_t(vertexCount) << 32 | uint64_t(indexCount));
    AddBytes(keys, v, size_t(vertexCount) * sizeof(Vertex));
    if (idx) AddBytes(keys, idx, size_t(indexCount) * sizeof(uint16_t));
    p.end = keys.size();
    p.bounds = PixelBounds(v, vertexCount, projection, w, h);
    frame.pieces.push_back(p);
  };
  for (size_t i = 0; i < passCount_; ++i) {
    const Pass& p = passes_[i];
    AddValue(head, p.projection);
    head.push_back(p.clear ? 1 : 0);
    AddColor(head, p.background);
    head.push_back(p.draws.calls.size());
    for (const DrawRecording::Call& c : p.draws.calls)
      piece(c.texture, c.material, c.clip, p.draws.vertices.data() + c.firstVertex, c.vertexCount,
            c.indexCount ? p.draws.indices.data() + c.firstIndex : nullptr, c.indexCount,
            p.projection);
  }
  head.push_back(ui_.commands().size());
  const Mat4 uiProjection = Mat4::Ortho(0, w, h, 0);
  for (const UIDrawList::Command& c : ui_.commands())
    piece(c.texture.get(), c.material.get(), c.clip, ui_.vertices().data() + c.firstVertex,
          c.vertexCount, ui_.indices().data() + c.firstIndex, c.indexCount, uiProjection);
}

Renderer::Change Renderer::Compare(const FrameRecord& now, const FrameRecord& shown) const {
  // Another screen, other cameras or another number of draws: all of it.
  if (now.header != shown.header || now.pieces.size() != shown.pieces.size()) return {};
  Rect dirty;
  bool any = false;
  for (size_t i = 0; i < now.pieces.size(); ++i) {
    const FrameRecord::Piece &a = now.pieces[i], &b = shown.pieces[i];
    if (std::equal(now.keys.begin() + ptrdiff_t(a.begin), now.keys.begin() + ptrdiff_t(a.end),
                   shown.keys.begin() + ptrdiff_t(b.begin), shown.keys.begin() + ptrdiff_t(b.end)))
      continue;
    // A changed draw: where it was and where it is now are drawn again.
    any = true;
    dirty = Union(dirty, Union(a.bounds, b.bounds));
  }
  if (!any) return {false, std::nullopt};
  if (dirty.w <= 0 || dirty.h <= 0) return {false, std::nullopt};  // changes off the screen
  // Most of the screen: as cheap drawn whole.
  if (dirty.w * dirty.h > 0.6f * float(screenWidth_) * float(screenHeight_)) return {};
  return {true, dirty};
}

Renderer::Start Renderer::FindStart() const {
  // From the top down: the last draw that covers the screen, as long as nothing above it reads
  // the stencil that the draws under it would have left.
  const float w = float(screenWidth_), h = float(screenHeight_);
  const Mat4 uiProjection = Mat4::Ortho(0, w, h, 0);
  const auto& commands = ui_.commands();
  for (size_t i = commands.size(); i-- > 0;) {
    const UIDrawList::Command& c = commands[i];
    std::optional<Rect> clip;
    if (c.clip) clip = Rect{c.clip->x, h - c.clip->yMax(), c.clip->w, c.clip->h};
    if (CoversTarget(ui_.vertices().data() + c.firstVertex, c.vertexCount,
                     ui_.indices().data() + c.firstIndex, c.indexCount, c.texture.get(),
                     c.material.get(), clip, uiProjection))
      return {int(passCount_), i};
    if (ReadsStencil(c.material.get())) return {};
  }
  for (size_t p = passCount_; p-- > 0;) {
    const DrawRecording& d = passes_[p].draws;
    for (size_t i = d.calls.size(); i-- > 0;) {
      const DrawRecording::Call& c = d.calls[i];
      const Vertex* v = d.vertices.data() + c.firstVertex;
      const uint16_t* idx = c.indexCount ? d.indices.data() + c.firstIndex : nullptr;
      if (CoversTarget(v, c.vertexCount, idx, c.indexCount, c.texture, c.material, c.clip,
                       passes_[p].projection))
        return {int(p), i};
      if (ReadsStencil(c.material)) return {};
    }
  }
  return {};
}

void Renderer::Rasterise(RenderTarget& target, const Start& start,
                         const std::optional<Rect>& within) {
  const bool covered = start.pass > 0 || start.call > 0;
  batch_.SetScissor(within);
  // The screen starts from the clear colour unless its first camera clears it anyway.
  if (!covered && (passCount_ == 0 || !passes_[0].clear)) target.Clear(clearColor, within);
  for (size_t i = 0; i < passCount_; ++i) {
    Pass& p = passes_[i];
    if (int(i) >= start.pass) {
      ScopedTarget scope(&target);
      const bool under = covered && int(i) == start.pass;
      if (p.clear && !under) target.Clear(p.background, within);
      batch_.Begin(p.projection, target.width(), target.height());
      batch_.ResetDrawCalls();
      batch_.Replay(p.draws, under ? start.call : 0);
      batch_.End();
      frameDrawCalls_ += batch_.drawCalls();
    }
    // The hooks run for every camera, covered or not (a capture reads its own target).
    p.camera->RunPostRender(target);
  }
  DrawUI(target, start.pass == int(passCount_) ? start.call : 0);
  batch_.SetScissor(std::nullopt);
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

void Renderer::DrawUI(RenderTarget& target, size_t firstCommand) {
  if (ui_.empty()) return;
  ScopedTarget scope(&target);
  float w = float(target.width()), h = float(target.height());
  // UI space has y up from the bottom; target memory has the top row first.
  batch_.Begin(Mat4::Ortho(0, w, h, 0), target.width(), target.height());
  batch_.ResetDrawCalls();
  const Material* fallback = Material::DefaultUI().get();
  const auto& commands = ui_.commands();
  for (size_t i = firstCommand; i < commands.size(); ++i) {
    const UIDrawList::Command& c = commands[i];
    std::optional<Rect> clip;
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
  // Pixel for pixel (the usual window), nearest sampling reads what smooth sampling reads at the
  // pixel centres, for less work per pixel in a software rasteriser.
  const std::shared_ptr<Texture>& picture = screen()->texture();
  const bool oneToOne = vp.w == float(screenWidth_) && vp.h == float(screenHeight_) &&
                        vp.x == std::floor(vp.x) && vp.y == std::floor(vp.y);
  picture->SetFilter(oneToOne ? FilterMode::Point : FilterMode::Bilinear);
  blit.DrawQuads(v, 1, picture.get(), opaque.get());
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
