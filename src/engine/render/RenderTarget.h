// An off-screen colour buffer (RGBA8) with an optional depth/stencil buffer. Drawing into it uses
// pixel coordinates with the origin at the top-left and y growing downward; its texture is sampled
// with v = 0 at that top row, and ReadPixels returns an Image with the top row first, so a target
// reads back as what it shows.
#pragma once

#include <memory>
#include <optional>

#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

class RenderTarget {
 public:
  // depthStencil: attach a 24-bit depth + 8-bit stencil buffer (UI masks need the stencil).
  RenderTarget(int width, int height, bool depthStencil = true,
               FilterMode filter = FilterMode::Bilinear);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return fbo_ != 0; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Makes it the GL draw target with a full viewport. Bind(nullptr) restores the default one.
  void Bind();
  static void Unbind();
  static RenderTarget* Active();

  // Clears colour (and depth/stencil), within a rectangle (pixels, top-left origin) when given;
  // leaves the previously active target active.
  void Clear(const Color& c, const std::optional<Rect>& within = std::nullopt);
  // One glReadPixels of the whole target (or of a rectangle of it, top-left origin).
  Image ReadPixels() const;
  Image ReadPixels(int x, int y, int w, int h) const;
  // Reads straight into caller memory (w * h RGBA pixels), for benchmarks and captures.
  void ReadPixelsInto(Pixel* out, int x, int y, int w, int h) const;

 private:
  int width_, height_;
  unsigned fbo_ = 0, depth_ = 0;
  std::shared_ptr<Texture> texture_;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

// Makes a target active for a scope and restores the previous one after.
class ScopedTarget {
 public:
  explicit ScopedTarget(RenderTarget* target);
  ~ScopedTarget();
  ScopedTarget(const ScopedTarget&) = delete;
  ScopedTarget& operator=(const ScopedTarget&) = delete;

 private:
  RenderTarget* previous_;
};

}  // namespace eng
