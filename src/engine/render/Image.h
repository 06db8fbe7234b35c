// A CPU picture: 8-bit RGBA pixels, row 0 at the top. PNG decode and encode (stb_image); no
// other format is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Pixel&) const = default;
  static Pixel From(const Color& c);
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

// Pictures larger than this on either side, or with more pixels in all, are not decoded: the
// header is read first, so a small file that claims a huge picture costs nothing.
struct ImageLimits {
  int maxSide = 4096;
  int64_t maxPixels = int64_t(4096) * 4096;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Pixel fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Row-major, top row first, width() * height() pixels.
  std::vector<Pixel>& pixels() { return pixels_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }
  Pixel* data() { return pixels_.data(); }
  const Pixel* data() const { return pixels_.data(); }

  // Out-of-range coordinates read as transparent black and write nothing.
  Pixel At(int x, int y) const;
  void Set(int x, int y, Pixel p);
  void Fill(Pixel p);
  void FlipVertically();
  // Gives every fully transparent pixel that touches a visible one the mean colour of its visible
  // neighbours, alpha staying 0. A bilinear sampler blends a drawn edge with the texels beside it;
  // left black, those darken every anti-aliased edge into a dark seam (seen where a shape meets
  // skin of its own colour).
  void BleedIntoTransparent();

  using Limits = ImageLimits;
  // Empty image (and a warning) when the file is missing, not a regular file, not a picture or
  // beyond the limits.
  static Image LoadFile(const std::string& path, Limits limits = {});
  static Image Decode(const uint8_t* bytes, size_t size, Limits limits = {});
  // The size of the picture Decode would make of these bytes, read from the header without
  // decoding; false where Decode would give an empty image for what the header already shows
  // (not a picture, chunks past the end of the file, beyond the limits).
  static bool ReadInfo(const uint8_t* bytes, size_t size, int& width, int& height,
                       Limits limits = {});
  // A copy no larger than maxWidth x maxHeight, shrunk by whole pixel boxes (averaged) keeping
  // the aspect; the picture itself when it already fits.
  Image ShrunkToFit(int maxWidth, int maxHeight) const;
  std::vector<uint8_t> EncodePng() const;
  bool SavePng(const std::string& path) const;

 private:
  // ReadInfo's checks; bytes and size are pointed at `cleaned` when chunks had to be dropped.
  static bool Check(const uint8_t*& bytes, size_t& size, std::vector<uint8_t>& cleaned, int& width,
                    int& height, Limits limits);

  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace eng
