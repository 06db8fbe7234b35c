#include "engine/render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
constexpr int kMaxVertices = 65536;  // 16-bit indices
}

QuadBatch::QuadBatch() {
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

QuadBatch::~QuadBatch() {
  if (context_ && context_ == Graphics::context()) {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
}

void QuadBatch::Begin(const Mat4& projection, int /*targetWidth*/, int targetHeight) {
  Flush();
  std::memcpy(projection_, projection.m, sizeof projection_);
  targetHeight_ = targetHeight;
}

bool QuadBatch::SameBatch(const Texture* t, const Material* m,
                          const std::optional<Rect>& clip) const {
  return t == texture_ && m == material_ && (!m || m->version() == materialVersion_) &&
         clip == clip_;
}

void QuadBatch::Reserve(int vertices, int /*indices*/) {
  if (static_cast<int>(vertices_.size()) + vertices > kMaxVertices) Flush();
}

void QuadBatch::DrawQuads(const Vertex* vertices, int quadCount, const Texture* texture,
                          const Material* material, const std::optional<Rect>& clip) {
  if (!vertices || quadCount <= 0) return;
  if (!SameBatch(texture, material, clip)) Flush();
  texture_ = texture;
  material_ = material;
  materialVersion_ = material ? material->version() : 0;
  clip_ = clip;
  for (int q = 0; q < quadCount; ++q) {
    Reserve(4, 6);
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices + q * 4, vertices + q * 4 + 4);
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
      indices_.push_back(static_cast<uint16_t>(base + i));
  }
}

void QuadBatch::DrawMesh(const Vertex* vertices, int vertexCount, const uint16_t* indices,
                         int indexCount, const Texture* texture, const Material* material,
                         const std::optional<Rect>& clip) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0 || vertexCount > kMaxVertices)
    return;
  if (!SameBatch(texture, material, clip)) Flush();
  texture_ = texture;
  material_ = material;
  materialVersion_ = material ? material->version() : 0;
  clip_ = clip;
  Reserve(vertexCount, indexCount);
  auto base = static_cast<uint16_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) {
    // An index past the mesh would read another mesh's vertices; clamp it to the last vertex.
    int idx = indices[i] < vertexCount ? indices[i] : vertexCount - 1;
    indices_.push_back(static_cast<uint16_t>(base + idx));
  }
}

void QuadBatch::Flush() {
  if (indices_.empty()) return;
  if (!Graphics::Ready()) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  const Material* m = material_ ? material_ : Material::DefaultSprite().get();
  if (m->Apply(texture_, projection_)) {
    if (context_ != Graphics::context()) {
      glGenBuffers(1, &vbo_);
      glGenBuffers(1, &ibo_);
      context_ = Graphics::context();
    }
    if (clip_) {
      // Target memory runs top row first, so GL's window y is already the top-left y.
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(clip_->x)), static_cast<GLint>(std::floor(clip_->y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(clip_->w))),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(clip_->h))));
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(1, 1, 1, 1);
    ++drawCalls_;
  }
  vertices_.clear();
  indices_.clear();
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
