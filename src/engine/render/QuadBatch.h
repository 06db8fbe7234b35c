// Batched drawing of textured, coloured triangles into the active target. Consecutive draws that
// share texture, material (and its version) and clip rectangle go out as one glDrawElements; a
// change of any of them, or Flush(), ends the batch. Draws with the stock sprite or UI material
// (or none) also share a batch across textures, up to kTextureUnits of them, where the driver
// draws on a GPU: each vertex carries its texture's slot, and one program samples the texture of
// that slot. A picture on a page of the texture atlas draws from its page with the stock materials
// (TextureAtlas), so pictures of one page share a batch on any driver. Every flush counts one
// draw call.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace eng {

class Texture;
class Material;
class RenderTarget;

struct Vertex {
  Vec2 pos;  // in the space of the batch's projection
  Vec2 uv;
  Pixel color;
};

// Draws kept with their state instead of drawn (QuadBatch::Record): a frame can be compared with
// the one on screen before any of it is rasterised, and drawn later with QuadBatch::Replay. The
// pointers are valid for the frame that recorded them.
struct DrawRecording {
  struct Call {
    const Texture* texture;
    const Material* material;
    std::optional<Rect> clip;
    int firstVertex, vertexCount;
    int firstIndex, indexCount;  // indexCount 0: vertexCount / 4 quads
  };
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<Call> calls;
  void Clear() {
    vertices.clear();
    indices.clear();
    calls.clear();
  }
};

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts drawing into the active target: projection maps positions to clip space; targetHeight
  // (pixels) turns top-left clip rectangles into GL scissor boxes.
  void Begin(const Mat4& projection, int targetWidth, int targetHeight);
  // Quads: 4 vertices each, in order bottom-left, bottom-right, top-right, top-left (any winding
  // works, culling is off). clip is in target pixels, top-left origin.
  void DrawQuads(const Vertex* vertices, int quadCount, const Texture* texture,
                 const Material* material, const std::optional<Rect>& clip = std::nullopt);
  // An indexed triangle list (indices relative to vertices).
  void DrawMesh(const Vertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                const Texture* texture, const Material* material,
                const std::optional<Rect>& clip = std::nullopt);
  void Flush();
  void End() { Flush(); }

  // Limits every draw to a rectangle of the target (pixels, top-left origin) besides its own clip;
  // nullopt draws anywhere again.
  void SetScissor(const std::optional<Rect>& scissor);

  // While a recording is set, draws go into it and nothing is drawn; nullptr draws again.
  void Record(DrawRecording* into);
  // Draws what was recorded, in order from call `first`, as the draws themselves would have.
  void Replay(const DrawRecording& recording, size_t first = 0);

  int drawCalls() const { return drawCalls_; }
  void ResetDrawCalls() { drawCalls_ = 0; }

  // Texture units every GLES 2 implementation offers to a fragment shader.
  static constexpr int kTextureUnits = 8;
  // Whether stock draws share a batch across textures: on with a GPU driver, off under a software
  // rasteriser (which pays for every branch of the texture choice at every pixel); a value forces
  // it (benchmarks, tests), nullopt goes back to the driver's choice.
  static void SetSeveralTexturesPerDraw(std::optional<bool> on);
  static bool SeveralTexturesPerDraw();

 private:
  // Ends the batch unless the draw can join it; then makes the draw's texture, material and
  // clip the batch's and returns the texture's slot.
  float Join(const Texture* t, const Material* m, const std::optional<Rect>& clip);
  void Reserve(int vertices, int indices);
  bool DrawSeveralTextures();

  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<float> slots_;  // per vertex, while the batch is stock
  bool stock_ = false;        // the batch draws with the stock material, on several textures
  const Texture* textures_[kTextureUnits] = {};
  int textureCount_ = 0;
  const Texture* texture_ = nullptr;
  const Material* material_ = nullptr;
  uint64_t materialVersion_ = 0;
  std::optional<Rect> clip_;
  std::optional<Rect> scissor_;
  float projection_[16] = {};
  int targetHeight_ = 0;
  int drawCalls_ = 0;
  DrawRecording* recording_ = nullptr;
  unsigned vbo_ = 0, ibo_ = 0, slotVbo_ = 0;
  void* context_ = nullptr;
};

// Draws a texture into a rectangle of a target (pixels, top-left origin) with a material (nullptr
// = default sprite material) and a tint, then restores the previously active target. The brush
// stamps of the paint canvases go through here.
void DrawTexture(RenderTarget& target, const Rect& pixels, const Texture& texture,
                 const Material* material = nullptr, const Color& tint = Color::White());

}  // namespace eng
