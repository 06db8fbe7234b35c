#include "engine/render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

namespace eng {
namespace {
constexpr int kMaxVertices = 65536;  // 16-bit indices

// The stock materials' program for a batch of several textures: the same colour sum, with the
// texture picked by the vertex's slot (constant over each quad, so every fragment of a quad takes
// the same branch).
const char* kSeveralVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute float a_slot;
uniform mat4 u_mvp;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_slot;
void main() {
  gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_slot = a_slot;
}
)";

// Follows the stock fragment header (precision, _Color, v_uv, v_color).
const char* kSeveralFragment = R"(
uniform sampler2D u_tex0, u_tex1, u_tex2, u_tex3, u_tex4, u_tex5, u_tex6, u_tex7;
varying float v_slot;
vec4 Texel() {
  if (v_slot < 0.5) return texture2D(u_tex0, v_uv);
  if (v_slot < 1.5) return texture2D(u_tex1, v_uv);
  if (v_slot < 2.5) return texture2D(u_tex2, v_uv);
  if (v_slot < 3.5) return texture2D(u_tex3, v_uv);
  if (v_slot < 4.5) return texture2D(u_tex4, v_uv);
  if (v_slot < 5.5) return texture2D(u_tex5, v_uv);
  if (v_slot < 6.5) return texture2D(u_tex6, v_uv);
  return texture2D(u_tex7, v_uv);
}
void main() { gl_FragColor = Texel() * v_color * _Color; }
)";

std::optional<bool> gSeveralTextures;
void* gDecidedFor = nullptr;
bool gDecided = false;

// The shared sprite and UI materials, which only pick their program and blending: draws with
// them differ in nothing but the texture.
bool IsStock(const Material* m) {
  return !m || m == Material::DefaultSprite().get() || m == Material::DefaultUI().get();
}
// The atlas slot a draw samples instead of its texture: the stock materials' programs only
// sample the texture at the vertex uv, so a picture on an atlas page draws from there. A draw
// whose coordinates leave the picture's square keeps the picture's own texture, whose edges
// clamp where a page would show the neighbours.
std::optional<TextureAtlas::Slot> AtlasSlot(const Texture* t, const Material* m, const Vertex* v,
                                            int count) {
  if (!t || !IsStock(m) || t->atlasGroup().empty()) return std::nullopt;
  constexpr float kSlack = 1e-4f;  // rounding of coordinates at the edges
  for (int i = 0; i < count; ++i)
    if (std::min(v[i].uv.x, v[i].uv.y) < -kSlack || std::max(v[i].uv.x, v[i].uv.y) > 1 + kSlack)
      return std::nullopt;
  return TextureAtlas::Find(*t);
}

// The overlap of two rectangles (empty, with no area, when they do not meet).
Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return {x0, y0, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x0),
          std::max(0.0f, std::min(a.yMax(), b.yMax()) - y0)};
}

// Moves texture coordinates of the picture's square into its slot on the page.
void MoveInto(const std::optional<TextureAtlas::Slot>& slot, Vertex* first, Vertex* last) {
  if (!slot) return;
  const Rect& r = slot->uv;
  for (Vertex* v = first; v != last; ++v)
    v->uv = {r.x + v->uv.x * r.w, r.y + v->uv.y * r.h};
}
}  // namespace

QuadBatch::QuadBatch() {
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

QuadBatch::~QuadBatch() {
  if (context_ && context_ == Graphics::context()) {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &slotVbo_);
  }
}

void QuadBatch::Begin(const Mat4& projection, int /*targetWidth*/, int targetHeight) {
  Flush();
  std::memcpy(projection_, projection.m, sizeof projection_);
  targetHeight_ = targetHeight;
}

void QuadBatch::SetSeveralTexturesPerDraw(std::optional<bool> on) {
  gSeveralTextures = on;
}

bool QuadBatch::SeveralTexturesPerDraw() {
  if (gSeveralTextures) return *gSeveralTextures;
  if (gDecidedFor != Graphics::context()) {
    // A software rasteriser runs every branch of the texture choice for every pixel, which costs
    // far more than the draw calls saved; a GPU driver takes the branch per quad.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    gDecided = renderer.find("llvmpipe") == std::string::npos &&
               renderer.find("softpipe") == std::string::npos &&
               renderer.find("Software") == std::string::npos;
    gDecidedFor = Graphics::context();
  }
  return gDecided;
}

float QuadBatch::Join(const Texture* t, const Material* m, const std::optional<Rect>& clip) {
  if (!indices_.empty() && m == material_ && (!m || m->version() == materialVersion_) &&
      clip == clip_) {
    for (int i = 0; i < textureCount_; ++i)
      if (textures_[i] == t) return static_cast<float>(i);
    if (stock_ && textureCount_ < kTextureUnits && SeveralTexturesPerDraw()) {
      textures_[textureCount_] = t;
      return static_cast<float>(textureCount_++);
    }
  }
  Flush();
  texture_ = t;
  textures_[0] = t;
  textureCount_ = 1;
  material_ = m;
  materialVersion_ = m ? m->version() : 0;
  stock_ = IsStock(m);
  clip_ = clip;
  return 0;
}

void QuadBatch::Reserve(int vertices, int /*indices*/) {
  if (static_cast<int>(vertices_.size()) + vertices > kMaxVertices) Flush();
}

void QuadBatch::SetScissor(const std::optional<Rect>& scissor) {
  Flush();
  scissor_ = scissor;
}

void QuadBatch::Record(DrawRecording* into) {
  Flush();
  recording_ = into;
}

void QuadBatch::Replay(const DrawRecording& r, size_t first) {
  for (size_t i = first; i < r.calls.size(); ++i) {
    const DrawRecording::Call& c = r.calls[i];
    const Vertex* v = r.vertices.data() + c.firstVertex;
    if (c.indexCount == 0)
      DrawQuads(v, c.vertexCount / 4, c.texture, c.material, c.clip);
    else
      DrawMesh(v, c.vertexCount, r.indices.data() + c.firstIndex, c.indexCount, c.texture,
               c.material, c.clip);
  }
}

void QuadBatch::DrawQuads(const Vertex* vertices, int quadCount, const Texture* texture,
                          const Material* material, const std::optional<Rect>& clip) {
  if (!vertices || quadCount <= 0) return;
  if (recording_) {
    DrawRecording& r = *recording_;
    r.calls.push_back({texture, material, clip, int(r.vertices.size()), quadCount * 4, 0, 0});
    r.vertices.insert(r.vertices.end(), vertices, vertices + quadCount * 4);
    return;
  }
  const auto atlas = AtlasSlot(texture, material, vertices, quadCount * 4);
  const float slot = Join(atlas ? atlas->page : texture, material, clip);
  for (int q = 0; q < quadCount; ++q) {
    Reserve(4, 6);
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices + q * 4, vertices + q * 4 + 4);
    MoveInto(atlas, vertices_.data() + base, vertices_.data() + vertices_.size());
    slots_.insert(slots_.end(), 4, slot);
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
      indices_.push_back(static_cast<uint16_t>(base + i));
  }
}

void QuadBatch::DrawMesh(const Vertex* vertices, int vertexCount, const uint16_t* indices,
                         int indexCount, const Texture* texture, const Material* material,
                         const std::optional<Rect>& clip) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0 || vertexCount > kMaxVertices)
    return;
  if (recording_) {
    DrawRecording& r = *recording_;
    r.calls.push_back({texture, material, clip, int(r.vertices.size()), vertexCount,
                       int(r.indices.size()), indexCount});
    r.vertices.insert(r.vertices.end(), vertices, vertices + vertexCount);
    r.indices.insert(r.indices.end(), indices, indices + indexCount);
    return;
  }
  const auto atlas = AtlasSlot(texture, material, vertices, vertexCount);
  const float slot = Join(atlas ? atlas->page : texture, material, clip);
  Reserve(vertexCount, indexCount);
  auto base = static_cast<uint16_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  MoveInto(atlas, vertices_.data() + base, vertices_.data() + vertices_.size());
  slots_.insert(slots_.end(), static_cast<size_t>(vertexCount), slot);
  for (int i = 0; i < indexCount; ++i) {
    // An index past the mesh would read another mesh's vertices; clamp it to the last vertex.
    int idx = indices[i] < vertexCount ? indices[i] : vertexCount - 1;
    indices_.push_back(static_cast<uint16_t>(base + idx));
  }
}

// The material's state (blending, stencil, colour mask), then the program of several textures
// with each texture on the unit of its slot.
bool QuadBatch::DrawSeveralTextures() {
  const Material* m = material_ ? material_ : Material::DefaultSprite().get();
  if (!m->Apply(textures_[0], projection_)) return false;
  static const auto shader =
      std::make_shared<Shader>("Sprites/SeveralTextures", kSeveralVertex,
                               std::string(Shader::StandardFragmentHeader()) + kSeveralFragment);
  if (!shader->Use()) return false;
  glUniformMatrix4fv(shader->Uniform("u_mvp"), 1, GL_FALSE, projection_);
  for (int i = 0; i < kTextureUnits; ++i) {
    const Texture* t = i < textureCount_ ? textures_[i] : nullptr;
    (t ? t : Texture::White().get())->Bind(i);
    glUniform1i(shader->Uniform("u_tex" + std::to_string(i)), i);
  }
  glActiveTexture(GL_TEXTURE0);
  Color tint = m->GetColor("_Color", Color::White());
  glUniform4f(shader->Uniform("_Color"), tint.r, tint.g, tint.b, tint.a);
  return true;
}

void QuadBatch::Flush() {
  if (indices_.empty()) return;
  if (!Graphics::Ready()) {
    vertices_.clear();
    indices_.clear();
    slots_.clear();
    return;
  }
  const Material* m = material_ ? material_ : Material::DefaultSprite().get();
  // A batch of one texture draws with the material's own program.
  const bool several = textureCount_ > 1;
  if (several ? DrawSeveralTextures() : m->Apply(texture_, projection_)) {
    if (context_ != Graphics::context()) {
      glGenBuffers(1, &vbo_);
      glGenBuffers(1, &ibo_);
      glGenBuffers(1, &slotVbo_);
      context_ = Graphics::context();
    }
    std::optional<Rect> clip = clip_;
    if (scissor_) clip = clip ? Intersection(*clip, *scissor_) : *scissor_;
    if (clip) {
      // Target memory runs top row first, so GL's window y is already the top-left y.
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->w))),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->h))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(Shader::kPosition);
    glEnableVertexAttribArray(Shader::kUv);
    glEnableVertexAttribArray(Shader::kColor);
    glVertexAttribPointer(Shader::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glVertexAttribPointer(Shader::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(Shader::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    if (several) {
      glBindBuffer(GL_ARRAY_BUFFER, slotVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slots_.size() * sizeof(float)),
                   slots_.data(), GL_STREAM_DRAW);
      glEnableVertexAttribArray(Shader::kSlot);
      glVertexAttribPointer(Shader::kSlot, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    if (several) glDisableVertexAttribArray(Shader::kSlot);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(1, 1, 1, 1);
    ++drawCalls_;
  }
  vertices_.clear();
  indices_.clear();
  slots_.clear();
}

void DrawTexture(RenderTarget& target, const Rect& r, const Texture& texture,
                 const Material* material, const Color& tint) {
  static QuadBatch batch;
  ScopedTarget scope(&target);
  batch.Begin(Mat4::Ortho(0, float(target.width()), 0, float(target.height())), target.width(),
              target.height());
  Pixel c = Pixel::From(tint);
  Vertex v[4] = {{{r.x, r.yMax()}, {0, 1}, c},
                 {{r.xMax(), r.yMax()}, {1, 1}, c},
                 {{r.xMax(), r.y}, {1, 0}, c},
                 {{r.x, r.y}, {0, 0}, c}};
  batch.DrawQuads(v, 1, &texture, material);
  batch.End();
}

}  // namespace eng
