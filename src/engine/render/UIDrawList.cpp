/*
 * Gathers quads, meshes and glyphs into one vertex array and one index array, cut into commands.
 * Each add asks Open for a command to extend, appends its data at the end of both arrays, then
 * raises that command's counts. Only the last command is ever extended, so its ranges stay
 * contiguous and submission order is kept.
 */
#include "engine/render/UIDrawList.h"

#include "engine/render/Material.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace eng {

// The reference points into commands_, so it holds only until the next Open or Clear. The caller
// must append vertexCount vertices and update the counts itself.
UIDrawList::Command& UIDrawList::Open(const std::shared_ptr<Texture>& t,
                                      const std::shared_ptr<Material>& m, size_t vertexCount) {
  if (!commands_.empty()) {
    Command& last = commands_.back();
    // Indices are 16-bit relative to the command's first vertex.
    bool fits = last.vertexCount + vertexCount <= 65535;
    // At 65532 vertices another quad would make 65536, so a new command starts even when the state
    // matches.
    if (fits && last.texture == t && last.material == m && last.clip == clip_) return last;
  }
  Command c;
  c.texture = t;
  c.material = m;
  c.clip = clip_;
  c.firstVertex = static_cast<int>(vertices_.size());
  c.firstIndex = static_cast<int>(indices_.size());
  commands_.push_back(std::move(c));
  return commands_.back();
}

void UIDrawList::AddQuad(const Rect& r, const Rect& uv, const Color& color,
                         std::shared_ptr<Texture> texture, std::shared_ptr<Material> material) {
  Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  // The rectangle's bottom edge samples the bottom of the uv box (v grows downward).
  Vec2 uvs[4] = {{uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
  AddQuad(corners, uvs, color, std::move(texture), std::move(material));
}

void UIDrawList::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                         std::shared_ptr<Texture> texture, std::shared_ptr<Material> material) {
  Command& c = Open(texture, material, 4);
  // Taken after Open, since a new command moves firstVertex. For the third quad of a command base
  // is 8, giving indices 8, 9, 10, 8, 10, 11.
  int base = static_cast<int>(vertices_.size()) - c.firstVertex;
  Pixel p = Pixel::From(color);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i], uvs[i], p});
  for (int i : {0, 1, 2, 0, 2, 3})
    indices_.push_back(static_cast<uint16_t>(base + i));
  c.vertexCount += 4;
  c.indexCount += 6;
}

void UIDrawList::AddMesh(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                         std::shared_ptr<Texture> texture, std::shared_ptr<Material> material) {
  if (vertices.empty() || indices.empty() || vertices.size() > 65535) return;
  Command& c = Open(texture, material, vertices.size());
  int base = static_cast<int>(vertices_.size()) - c.firstVertex;
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (uint16_t i : indices) {
    // A bad index is clamped to the mesh's last vertex, so it cannot reach another mesh's data:
    // with 4 vertices, 9 becomes 3.
    int idx = i < vertices.size() ? i : static_cast<int>(vertices.size()) - 1;
    indices_.push_back(static_cast<uint16_t>(base + idx));
  }
  c.vertexCount += static_cast<int>(vertices.size());
  c.indexCount += static_cast<int>(indices.size());
}

// With topLeft.y = 100, a glyph at y = 10 and 20 high spans 70 to 90.
void UIDrawList::AddText(const TextLayout& text, Vec2 topLeft, float alpha,
                         std::shared_ptr<Material> material) {
  for (auto& g : text.glyphs) {
    // Layout rectangles run y down from the top-left; the UI space runs y up.
    Rect r{topLeft.x + g.rect.x, topLeft.y - g.rect.y - g.rect.h, g.rect.w, g.rect.h};
    AddQuad(r, g.uv, g.color.WithAlpha(g.color.a * alpha), text.atlas, material);
  }
}

// The clip is reset too, so it does not carry over into the next list.
void UIDrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  clip_.reset();
}

}  // namespace eng
