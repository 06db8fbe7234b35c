/*
 * Builds the meshes of UI pictures and hands them to the draw list. Each Paint makes quads or a
 * triangle fan in the local space of its rectangle, gives the vertices one colour, and passes them
 * to EmitMesh, which moves them to world space and adds them with their texture. Positions grow
 * upwards while texture v grows downwards from the top row, so v is flipped wherever the two meet.
 * Meshes are rebuilt on each Paint and not cached, so changed fields show at the next one.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Maps a local point of rectangle r to texture coordinates of uv (v = 0 at the top row).
Vec2 UvAt(const Rect& r, const Rect& uv, Vec2 p) {
  float u = r.w > 0 ? (p.x - r.x) / r.w : 0;
  float v = r.h > 0 ? (p.y - r.y) / r.h : 0;
  // With uv covering the whole texture, a point three quarters up the rectangle has v = 0.75 and
  // maps to 0.25 from the top row.
  return {uv.x + u * uv.w, uv.y + (1 - v) * uv.h};
}

void AddQuadVerts(const Rect& pos, const Rect& uv, std::vector<Vertex>& v,
                  std::vector<uint16_t>& idx) {
  // Indices count from the vertices already present, so several quads can share one list: a second
  // quad starts at 4 and adds 4, 5, 6, 4, 6, 7. They are 16-bit, which limits how many vertices
  // one mesh can address.
  auto base = static_cast<uint16_t>(v.size());
  v.push_back({{pos.x, pos.y}, {uv.x, uv.yMax()}, {}});
  v.push_back({{pos.xMax(), pos.y}, {uv.xMax(), uv.yMax()}, {}});
  v.push_back({{pos.xMax(), pos.yMax()}, {uv.xMax(), uv.y}, {}});
  v.push_back({{pos.x, pos.yMax()}, {uv.x, uv.y}, {}});
  for (uint16_t k : {0, 1, 2, 0, 2, 3})
    idx.push_back(static_cast<uint16_t>(base + k));
}

}  // namespace

// ---- Graphic ----------------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(node());
}

void Graphic::Awake() {
  // Every graphic lives in a rectangle; a node built in code may not have one yet.
  if (!rectTransform()) node()->AddComponent<RectTransform>();
}

// Tests the rectangle alone; transparent parts of a picture and the unfilled part of an image
// still count as hit.
bool Graphic::HitTest(Vec2 worldPoint) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(worldPoint);
}

Pixel Graphic::VertexColor(float alpha) const {
  return Pixel::From(Color(color.r, color.g, color.b, Clamp01(color.a * alpha)));
}

void Graphic::EmitMesh(UIDrawList& list, std::vector<Vertex>& vertices,
                       const std::vector<uint16_t>& indices,
                       std::shared_ptr<Texture> texture) const {
  // An image filled to zero ends here, having built no triangles.
  if (indices.empty()) return;
  const Mat4& m = node()->localToWorld();
  // Rewrites the caller's vertices in place, so the same list must not be emitted twice: the
  // transform would be applied again.
  for (auto& v : vertices)
    v.pos = m.MultiplyPoint({v.pos.x, v.pos.y, 0}).xy();
  list.AddMesh(vertices, indices, texture ? texture : Texture::White(), material);
}

// ---- Image ------------------------------------------------------------------------------------

void UIImage::SetNativeSize() {
  auto* rt = rectTransform();
  if (!sprite || !rt) return;
  rt->SetSize({sprite->rect.w, sprite->rect.h});
}

void UIImage::SwapSprite(const std::string& spriteName) {
  if (spriteName.empty()) {
    sprite = nullptr;
    // An image without a sprite would still paint, as a plain tinted rectangle, so hiding it takes
    // disabling the component. A later call with a name enables it again.
    SetEnabled(false);
    return;
  }
  sprite = Sprite::Load(world().resources(), spriteName);
  SetEnabled(true);
}

void UIImage::BuildSimple(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const {
  Rect pos = r;
  if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && r.w > 0 && r.h > 0) {
    // Fit the picture inside the rectangle, centred on the pivot's side as the layout expects.
    float aspect = sprite->rect.w / sprite->rect.h;
    // The axis with room to spare shrinks and the spare space is split evenly. A 200 x 100 sprite
    // (aspect 2) in a 100 x 100 rectangle becomes 50 high and starts 25 up.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      pos = {r.x + (r.w - w) / 2, r.y, w, r.h};
    } else {
      float h = r.w / aspect;
      pos = {r.x, r.y + (r.h - h) / 2, r.w, h};
    }
  }
  AddQuadVerts(pos, sprite ? sprite->uvRect() : Rect{0, 0, 1, 1}, v, i);
}

void UIImage::BuildSliced(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const {
  if (!sprite || !sprite->texture) return BuildSimple(r, v, i);
  Vec4 b = sprite->border;  // left, bottom, right, top in sprite pixels
  float tw = static_cast<float>(std::max(1, sprite->texture->width()));
  float th = static_cast<float>(std::max(1, sprite->texture->height()));
  Rect uv = sprite->uvRect();
  // Borders wider than the rectangle shrink together so the corners never overlap.
  float sx = b.x + b.z > r.w && b.x + b.z > 0 ? r.w / (b.x + b.z) : 1;
  float sy = b.y + b.w > r.h && b.y + b.w > 0 ? r.h / (b.y + b.w) : 1;
  // Left and right borders of 30 in a rectangle 40 wide give sx = 2/3: both corners become 20 wide
  // and the middle column has no width.
  float xs[4] = {r.x, r.x + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
  float ys[4] = {r.y, r.y + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
  // Texture cuts use the full border sizes, not the shrunk ones, so squeezed corners still show
  // their whole artwork.
  float us[4] = {uv.x, uv.x + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
  float vs[4] = {uv.yMax(), uv.yMax() - b.y / th, uv.y + b.w / th, uv.y};  // bottom to top
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Rect pos{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // Drops empty cells; a sprite with no borders keeps just the middle one and looks like a
      // simple image.
      if (pos.w <= 0 || pos.h <= 0) continue;
      Rect tuv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
      AddQuadVerts(pos, tuv, v, i);
    }
}

void UIImage::BuildFilled(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const {
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect pos = r;
    if (fillMethod == FillMethod::Horizontal) {
      pos.w = r.w * f;
      if (fillOrigin == 1) pos.x = r.xMax() - pos.w;
    } else {
      pos.h = r.h * f;
      if (fillOrigin == 1) pos.y = r.yMax() - pos.h;
    }
    // Top-left and bottom-right corners, so the texture height comes out positive. The texture is
    // cropped, not squeezed: a horizontal fill of 0.25 from the left shows the first quarter of
    // the picture.
    Vec2 a = UvAt(r, uv, {pos.x, pos.yMax()}), b = UvAt(r, uv, {pos.xMax(), pos.y});
    AddQuadVerts(pos, {a.x, a.y, b.x - a.x, b.y - a.y}, v, i);
    return;
  }
  // Radial: a fan from the centre over the swept angle, through every corner it passes.
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counter-clockwise with y up, so clockwise runs negative.
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = 360 * f;
  float cornerAngles[4] = {std::atan2(r.h, r.w) * kRad2Deg, 180 - std::atan2(r.h, r.w) * kRad2Deg,
                           -180 + std::atan2(r.h, r.w) * kRad2Deg,
                           -std::atan2(r.h, r.w) * kRad2Deg};
  std::vector<float> stops{0};
  for (float ca : cornerAngles) {
    // Adding 720 keeps the fmod argument positive. For a square filled 0.25 clockwise from the top
    // (start 90, sweep 90), the corner at 45 lies 45 along and is kept, while the one at 135 lies
    // 315 along and is not.
    float d = std::fmod((ca - start) * dir + 720.0f, 360.0f);  // distance along the sweep
    // Strict bounds avoid a second stop where a corner falls on the start or the end. Without the
    // corner stops, a triangle edge would cut straight across the corner.
    if (d > 0 && d < sweep) stops.push_back(d);
  }
  stops.push_back(sweep);
  std::sort(stops.begin(), stops.end());
  Vec2 c = r.Center();
  auto base = static_cast<uint16_t>(v.size());
  v.push_back({c, UvAt(r, uv, c), {}});
  for (float d : stops) {
    Vec2 p = RectEdgePoint(r, start + dir * d);
    v.push_back({p, UvAt(r, uv, p), {}});
  }
  // Stop k - 1 sits at vertex base + k, after the centre, so each triangle joins the centre to two
  // neighbouring stops; n stops make n - 1 triangles.
  for (size_t k = 1; k < stops.size(); ++k) {
    i.push_back(base);
    i.push_back(static_cast<uint16_t>(base + k));
    i.push_back(static_cast<uint16_t>(base + k + 1));
  }
}

void UIImage::Paint(UIDrawList& list, float alpha) {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  std::vector<Vertex> verts;
  std::vector<uint16_t> idx;
  switch (type) {
    case ImageType::Simple:
      BuildSimple(r, verts, idx);
      break;
    case ImageType::Sliced:
      BuildSliced(r, verts, idx);
      break;
    case ImageType::Filled:
      BuildFilled(r, verts, idx);
      break;
  }
  Pixel col = VertexColor(alpha);
  for (auto& vx : verts)
    vx.color = col;
  EmitMesh(list, verts, idx, sprite ? sprite->texture : nullptr);
}

// ---- RawImage ---------------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  texture = std::move(t);
  // The filter is set on the shared texture itself, so whoever else draws with that texture gets
  // it too.
  if (texture && filter) texture->SetFilter(*filter);
}

void RawImage::SetFilter(FilterMode f) {
  filter = f;
  if (texture) texture->SetFilter(f);
}

// In uvRect, z is the width and w the height. A uvRect of 0, 0, 1, 0.5 asks for the bottom half,
// which becomes y = 0.5, height 0.5 counted from the top.
void RawImage::Paint(UIDrawList& list, float alpha) {
  auto* rt = rectTransform();
  if (!rt) return;
  // Repeated here because registered fields are bound straight to the members, bypassing the
  // setters, and another user of the texture may have changed its filter since.
  if (texture && filter && texture->filter() != *filter) texture->SetFilter(*filter);
  // uvRect counts v up from the bottom; the draw list counts it down from the top row.
  Rect uv{uvRect.x, 1 - uvRect.y - uvRect.w, uvRect.z, uvRect.w};
  std::vector<Vertex> verts;
  std::vector<uint16_t> idx;
  AddQuadVerts(rt->rect(), uv, verts, idx);
  Pixel col = VertexColor(alpha);
  for (auto& vx : verts)
    vx.color = col;
  EmitMesh(list, verts, idx, texture);
}

// ---- registration -----------------------------------------------------------------------------

ENG_REGISTER(Graphic) {
  t.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Field("countsAsWorld", &Graphic::countsAsWorld)
      .Field("material", &Graphic::material);
}

// Registered as "Image", so that name, not the class name, is the one to keep stable.
ENG_REGISTER_NAMED(UIImage, "Image") {
  t.Base<Graphic>()
      .Field("sprite", &UIImage::sprite)
      // "type" names the component itself in documents, so the image kind is "imageType".
      .Field("imageType", &UIImage::type)
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("fillOrigin", &UIImage::fillOrigin)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("fillClockwise", &UIImage::fillClockwise)
      .Field("preserveAspect", &UIImage::preserveAspect)
      .Method("SetNativeSize", &UIImage::SetNativeSize);
}

ENG_REGISTER(RawImage) {
  t.Base<Graphic>()
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect)
      .Field("filter", &RawImage::filter);
}

}  // namespace eng
