// What the UI submits each frame: textured, coloured quads and meshes in screen pixels (origin at
// the bottom-left of the game view, y up, the same space as Camera::WorldToScreen), each with a
// material and an optional clip rectangle (same space). The renderer draws them after the world,
// in submission order, batching consecutive commands that share texture, material and clip.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/QuadBatch.h"

namespace eng {

class Texture;
class Material;
struct TextLayout;

class UIDrawList {
 public:
  struct Command {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;  // nullptr = Material::DefaultUI()
    std::optional<Rect> clip;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
  };

  // Applies to the commands added after it (nullopt = no clipping).
  void SetClip(std::optional<Rect> clip) { clip_ = clip; }
  const std::optional<Rect>& clip() const { return clip_; }

  // An axis-aligned quad; uv is in texture coordinates (v = 0 at the texture's top row), so a
  // whole picture is {0, 0, 1, 1} with the rectangle's top edge at v = 0.
  void AddQuad(const Rect& rect, const Rect& uv, const Color& color,
               std::shared_ptr<Texture> texture, std::shared_ptr<Material> material = nullptr);
  // A free quad: corners bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
               std::shared_ptr<Texture> texture, std::shared_ptr<Material> material = nullptr);
  // A triangle list (sliced and filled images).
  void AddMesh(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
               std::shared_ptr<Texture> texture, std::shared_ptr<Material> material = nullptr);
  // The glyphs of a laid-out text with its top-left corner at topLeft; alpha multiplies every
  // glyph's colour.
  void AddText(const TextLayout& text, Vec2 topLeft, float alpha = 1,
               std::shared_ptr<Material> material = nullptr);

  void Clear();
  bool empty() const { return commands_.empty(); }
  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }

 private:
  Command& Open(const std::shared_ptr<Texture>& t, const std::shared_ptr<Material>& m,
                size_t vertexCount);

  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::optional<Rect> clip_;
};

}  // namespace eng
