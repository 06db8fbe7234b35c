// A GPU texture made from an Image (RGBA8) or an alpha-only canvas. Its pixels stay readable on
// the CPU (image()); the GL object is created on first use, so a texture can exist before the
// context does. A texture can also be made from a decoder whose picture is made on first use
// (drawing or image()), so pictures loaded with a scene but not shown yet cost neither the time
// to decode them nor their memory. Texture coordinate v = 0 is the image's top row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace eng {

enum class FilterMode { Point, Bilinear };

// A number no texture or material has held before: what their version() takes at creation and at
// every change, so a (pointer, version) pair names one content even after an object is freed and
// another is made at the same address.
uint64_t NewContentVersion();
enum class TextureFormat { RGBA8, Alpha8 };

class Texture {
 public:
  Texture(Image image, FilterMode filter = FilterMode::Bilinear);
  // A texture whose pixels live on the GPU only (render target colour buffers).
  Texture(int width, int height, TextureFormat format, FilterMode filter);
  // An RGBA texture of the given size whose pixels `decode` makes the first time they are needed.
  // A decoder that then gives no picture, or one of another size, leaves the missing-picture
  // checker in its place (with a warning).
  Texture(int width, int height, std::function<Image()> decode, FilterMode filter);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  FilterMode filter() const { return filter_; }
  void SetFilter(FilterMode filter);

  // Pictures of one group may share a page of the texture atlas when drawn with the stock
  // materials (see TextureAtlas); empty (the default) keeps the texture on its own.
  const std::string& atlasGroup() const { return atlasGroup_; }
  void SetAtlasGroup(std::string group) { atlasGroup_ = std::move(group); }
  // Changes with the pixels (and the filter), so that a copy elsewhere or a frame drawn from it
  // can tell it is out of date; never the same for two textures (NewContentVersion).
  uint64_t version() const { return version_; }
  // For pixels changed where this object cannot see it: a render target drawn into.
  void MarkChanged() { version_ = NewContentVersion(); }
  // Whether every pixel is opaque, as far as the CPU copy tells (false for GPU-only textures and
  // alpha canvases). Decodes a pending picture; the answer is kept until the pixels change.
  bool opaque() const;
  // Whether the pixels live on the GPU only (render target colour buffers).
  bool gpuOnly() const { return gpuOnly_; }

  // The CPU copy: RGBA textures keep their picture; alpha-only textures keep their alpha values
  // in each pixel's a (r, g, b are 255). A picture read here keeps its CPU copy from then on.
  const Image& image() const {
    cpuRead_ = true;
    return pixels();
  }
  // The pixels for drawing elsewhere (an atlas page), decoded first when that is pending; this
  // read does not keep them (see ReleasePixels).
  const Image& pixelsToDraw() const { return pixels(); }
  // A picture made by a decoder that is only drawn (never read through image(), never edited)
  // drops its CPU copy once the GPU has it, so its pixels are kept once; it is decoded again if
  // they are needed again.
  void ReleasePixels() const;
  // Whether the pixels are in memory (false for a texture whose decoder has not run yet, or whose
  // CPU copy went, see ReleasePixels).
  bool decoded() const { return !decode_; }
  // Replaces a region of the CPU copy and uploads it; out-of-range parts are clipped.
  void Update(const Image& source, int x = 0, int y = 0);
  // Replaces every pixel of an alpha-only texture (width() * height() values, row 0 first).
  void SetAlpha(const std::vector<uint8_t>& alpha);
  // Copies the rectangle (x, y, w, h) of `alpha` (a whole picture of width() * height() values,
  // row 0 first) into an alpha-only texture. Only changed rectangles are uploaded at the next
  // bind: the rectangles changed since the last upload go up as their bounding box.
  void SetAlphaRegion(const std::vector<uint8_t>& alpha, int x, int y, int w, int h);

  // Uploads an RGBA picture into the rectangle at (x, y) of a GPU-only texture, creating its
  // storage first; a picture that does not lie wholly inside is not uploaded.
  void UploadRegion(const Image& source, int x, int y);

  // Binds to a texture unit, uploading first when needed; returns the GL name (0 without GL).
  unsigned Bind(int unit) const;
  unsigned glName() const;

  // A 1 x 1 white texture (untextured quads), and the magenta/black checker drawn in place of a
  // missing picture.
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> Placeholder();

 private:
  void Decode() const;
  // The CPU copy, decoded first when that is pending.
  Image& pixels() const;
  void Upload() const;
  void UploadAlphaRegion() const;

  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  FilterMode filter_ = FilterMode::Bilinear;
  bool gpuOnly_ = false;
  mutable Image image_;
  mutable std::function<Image()> decode_;  // set until the pixels are made
  std::function<Image()> decoder_;         // the picture's decoder, to make the pixels again
  mutable bool cpuRead_ = false;           // image() was asked for: the pixels stay
  std::string name_;
  std::string atlasGroup_;
  uint64_t version_ = NewContentVersion();
  mutable uint64_t opaqueVersion_ = 0;  // the version opaque_ was found for
  mutable bool opaque_ = false;
  mutable unsigned id_ = 0;
  mutable bool dirty_ = true;
  // Bounds of the alpha rectangles changed since the last upload (empty when x1 <= x0).
  mutable PixelBox dirtyRegion_;  // alpha pixels changed since the last upload
  mutable bool filterDirty_ = true;
  mutable void* context_ = nullptr;  // the context the GL name belongs to
};

}  // namespace eng
