#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

// The decoder and encoder themselves are compiled in StbImage.cpp.
#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

Pixel Pixel::From(const Color& c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Image::Image(int width, int height, Pixel fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

void Image::Fill(Pixel p) {
  std::fill(pixels_.begin(), pixels_.end(), p);
}

void Image::FlipVertically() {
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
}

Image Image::LoadFile(const std::string& path, Limits limits) {
  auto bytes = files::ReadBytes(path);
  if (!bytes) {
    LogWarning("image: cannot open ", path);
    return {};
  }
  Image img = Decode(bytes->data(), bytes->size(), limits);
  if (img.empty()) LogWarning("image: not a picture, or too large: ", path);
  return img;
}

void Image::BleedIntoTransparent() {
  const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  if (w == 0 || h == 0) return;
  // A character's pictures are millions of pixels, most of them visible or far from any visible
  // one. Byte rows mark first, in loops the compiler vectorises, the visible pixels, then those
  // with a visible pixel at x-1..x+1 of their row; only a transparent pixel marked in the row
  // above, at or below it reads its neighbours, and runs of eight unmarked pixels are skipped at
  // once. Only visible pixels are read and only transparent ones written (their alpha stays 0),
  // so the picture is changed in place.
  std::vector<uint8_t> visible(w),
      near[3] = {std::vector<uint8_t>(w + 8, 0), std::vector<uint8_t>(w + 8, 0),
                 std::vector<uint8_t>(w + 8, 0)};
  std::vector<uint8_t> visibleHere(w), need(w + 8, 0);
  auto mark = [&](size_t y, std::vector<uint8_t>& vis, std::vector<uint8_t>& out) {
    if (y >= h) return std::fill(out.begin(), out.end(), uint8_t{0});
    const Pixel* row = &pixels_[y * w];
    for (size_t x = 0; x < w; ++x)
      vis[x] = row[x].a != 0;
    out[0] = vis[0] | (w > 1 ? vis[1] : 0);
    for (size_t x = 1; x + 1 < w; ++x)
      out[x] = vis[x - 1] | vis[x] | vis[x + 1];
    if (w > 1) out[w - 1] = vis[w - 2] | vis[w - 1];
  };
  std::vector<uint8_t>*above = &near[0], *at = &near[1], *below = &near[2];
  mark(0, visibleHere, *at);
  for (size_t y = 0; y < h; ++y) {
    // This row's visibility before the next row's marks overwrite the scratch row.
    Pixel* row = &pixels_[y * w];
    for (size_t x = 0; x < w; ++x)
      visibleHere[x] = row[x].a != 0;
    mark(y + 1, visible, *below);
    const uint8_t *a = above->data(), *m = at->data(), *b = below->data();
    for (size_t x = 0; x < w; ++x)
      need[x] = uint8_t((visibleHere[x] ^ 1) & (a[x] | m[x] | b[x]));
    const Pixel* rows[3] = {y > 0 ? row - w : nullptr, row, y + 1 < h ? row + w : nullptr};
    for (size_t x = 0; x < w; ++x) {
      if ((x & 7) == 0) {
        uint64_t eight;
        std::memcpy(&eight, &need[x], sizeof eight);
        if (eight == 0) {
          x += 7;
          continue;
        }
      }
      if (!need[x]) continue;
      const size_t from = x > 0 ? x - 1 : 0, to = x + 1 < w ? x + 1 : x;
      unsigned r = 0, g = 0, bl = 0, n = 0;
      for (const Pixel* line : rows) {
        if (!line) continue;
        for (size_t i = from; i <= to; ++i) {
          const Pixel q = line[i];
          if (q.a == 0) continue;
          r += q.r, g += q.g, bl += q.b, ++n;
        }
      }
      row[x] = {uint8_t(r / n), uint8_t(g / n), uint8_t(bl / n), 0};
    }
    std::vector<uint8_t>* done = above;
    above = at, at = below, below = done;
  }
}

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks a PNG's chunks before the decoder sees them. A chunk that claims more bytes than the
// file holds makes it false: the decoder would reserve the claimed size (up to 2 GB from a file
// of a few bytes) before finding the data missing. Empty IDAT chunks carry nothing, but the
// decoder copies them from a buffer it has not allocated yet (a null pointer handed to memcpy):
// they are left out of the copy put in cleaned (made only when there is one to drop). Anything
// that is not a PNG passes as it is.
bool CheckPngChunks(const uint8_t* bytes, size_t size, std::vector<uint8_t>& cleaned) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  cleaned.clear();
  if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return true;
  bool dropped = false;
  size_t at = 8;
  while (at < size) {
    if (size - at < 12) return false;
    uint32_t length = BigEndian32(bytes + at);
    if (length > size - at - 12) return false;
    size_t next = at + 12 + length;
    bool emptyData = length == 0 && std::equal(bytes + at + 4, bytes + at + 8, "IDAT");
    if (emptyData && !dropped) {
      cleaned.assign(bytes, bytes + at);
      dropped = true;
    } else if (dropped && !emptyData) {
      cleaned.insert(cleaned.end(), bytes + at, bytes + next);
    }
    if (std::equal(bytes + at + 4, bytes + at + 8, "IEND")) break;
    at = next;
  }
  return true;
}

}  // namespace

bool Image::ReadInfo(const uint8_t* bytes, size_t size, int& width, int& height, Limits limits) {
  std::vector<uint8_t> cleaned;
  return Check(bytes, size, cleaned, width, height, limits);
}

bool Image::Check(const uint8_t*& bytes, size_t& size, std::vector<uint8_t>& cleaned, int& width,
                  int& height, Limits limits) {
  width = height = 0;
  if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  if (!CheckPngChunks(bytes, size, cleaned)) return false;
  if (!cleaned.empty()) {
    bytes = cleaned.data();
    size = cleaned.size();
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) return false;
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
      int64_t(w) * h > limits.maxPixels)
    return false;
  width = w;
  height = h;
  return true;
}

Image Image::Decode(const uint8_t* bytes, size_t size, Limits limits) {
  std::vector<uint8_t> cleaned;
  int w = 0, h = 0, n = 0;
  if (!Check(bytes, size, cleaned, w, h, limits)) return {};
  stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  if (!data) return {};
  Image img(w, h);
  std::memcpy(img.data(), data, static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

Image Image::ShrunkToFit(int maxWidth, int maxHeight) const {
  if (empty() || maxWidth <= 0 || maxHeight <= 0) return *this;
  int step = std::max((width_ + maxWidth - 1) / maxWidth, (height_ + maxHeight - 1) / maxHeight);
  if (step <= 1) return *this;
  Image out(std::max(1, width_ / step), std::max(1, height_ / step));
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          Pixel p = At(x * step + dx, y * step + dy);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
      uint32_t n = static_cast<uint32_t>(step * step);
      out.Set(x, y,
              {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), uint8_t(sum[3] / n)});
    }
  return out;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<uint8_t*>(data);
        v->insert(v->end(), p, p + size);
      },
      &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

bool Image::SavePng(const std::string& path) const {
  auto bytes = EncodePng();
  if (bytes.empty()) {
    LogWarning("image: nothing to write to ", path);
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    LogWarning("image: cannot write ", path);
    return false;
  }
  return true;
}

}  // namespace eng
